/*
 * Passes save snapshots from callers to one background thread through a queue guarded by mutex_.
 * Enqueue starts the thread on demand, Run does the file work unlocked, and wake_ and idle_ signal
 * new work and a drained queue. Stop, which the destructor also uses, drains the queue before it
 * joins.
 */
#include "framework/save/save_writer.h"

#include "framework/save/serializer.h"
#include "platform/core/log.h"

namespace Kestrel {

SaveWriter::SaveWriter() {
    // The log must outlive this writer: a process that ends with writes pending still reports
    // their failures from this destructor. Touching it here makes it older, so it is destroyed
    // later.
    gridlock::LogCapture touch;
}

SaveWriter::~SaveWriter() {
    Stop();
}

void SaveWriter::Enqueue(SaveWriteJob job) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    if (!thread_.joinable()) {
        stopping_ = false;
        thread_ = std::thread([this] { Run(); });
    }
    wake_.notify_one();
}

void SaveWriter::WaitForWrites() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void SaveWriter::Stop() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
        stopping_ = true;
    }
    wake_.notify_one();
    // The lock is already released here, since Run needs mutex_ to finish its jobs and return.
    if (thread_.joinable()) thread_.join();
    std::lock_guard lock(mutex_);
    stopping_ = false;
    completed_ = 0;
}

void SaveWriter::HoldForTests(bool held) {
    {
        std::lock_guard lock(mutex_);
        held_ = held;
    }
    wake_.notify_one();
}

std::uint64_t SaveWriter::CompletedWrites() {
    std::lock_guard lock(mutex_);
    return completed_;
}

void SaveWriter::Run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return (!queue_.empty() && !held_) || stopping_; });
        // The queue is checked before stopping_, so a stop with three jobs left writes all three
        // first.
        if (queue_.empty()) {
            if (stopping_) return;
            continue;
        }
        SaveWriteJob job = std::move(queue_.front());
        queue_.pop_front();
        // Set before unlocking: the queue may be empty while this job is still being written, and
        // WaitForWrites must not return then.
        busy_ = true;
        lock.unlock();
        gridlock::Result<void> written =
            Serializer::BinarySerializeToPath(job.snapshot, job.path, job.backup);
        if (!written)
            gridlock::Log::error("[Save Controller]: The save was not written: " + written.error());
        lock.lock();
        busy_ = false;
        ++completed_;
        if (queue_.empty()) idle_.notify_all();
    }
}

}  // namespace Kestrel
