#pragma once
// The one thread that writes save files. Writes are handed over as snapshots and done one at
// a time in the order they were handed over, so a later write always lands last and two
// writes never mix in one file.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>

#include "framework/save/global_save_data.h"
#include "platform/io/files.h"

namespace Kestrel {

struct SaveWriteJob {
    GlobalSaveData snapshot;
    std::filesystem::path path;
    gridlock::Files::Backup backup = gridlock::Files::Backup::None;
};

class SaveWriter {
  public:
    SaveWriter();
    // Finishes every write handed over, then ends the thread.
    ~SaveWriter();
    SaveWriter(const SaveWriter&) = delete;
    SaveWriter& operator=(const SaveWriter&) = delete;

    // Queues the write (starting the thread when it is not running) and returns at once.
    // Failures are logged by the thread, naming the file.
    void Enqueue(SaveWriteJob job);
    // Returns once every write handed over so far is on disk (or has failed).
    void WaitForWrites();
    // Finishes the queue and ends the thread; a later Enqueue starts a new one. The count of
    // completed writes starts again from 0.
    void Stop();

    // Test seam: while held, the thread takes no new job, so a test can change the live save
    // between handing a write over and its writing. WaitForWrites must not be called while
    // held; Stop releases the hold first.
    void HoldForTests(bool held);
    // Writes finished (successfully or not) since the writer was made or last stopped.
    std::uint64_t CompletedWrites();

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<SaveWriteJob> queue_;
    std::thread thread_;
    bool busy_ = false;
    bool stopping_ = false;
    bool held_ = false;
    std::uint64_t completed_ = 0;
};

}  // namespace Kestrel
