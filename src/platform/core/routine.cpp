/*
 * Runs coroutine routines for the frame loop. start takes over a routine's frame, resumes it up to
 * its first wait and keeps an entry for it; each wait writes its terms into the state shared by
 * the nested frames, and resumeDue later tests them and resumes the innermost frame. A routine
 * that ends or is stopped goes through finish, which destroys the frame and leaves a hole. Holes
 * are removed only when no pass is walking the list, because the walks go by index.
 */
#include "platform/core/routine.h"

#include <algorithm>
#include <cstdlib>
#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/time.h"

namespace gridlock {

namespace {
// Frame and clock readings that are a hair short of a whole wait still end it: frame
// times are sums of deltas and need not add up exactly.
constexpr double kWaitTolerance = 1e-6;
}  // namespace

// Runs when a routine reaches its end. A nested one hands control straight to the routine awaiting
// it, which becomes the leaf again. A top one returns to whoever resumed it and stays suspended,
// so that the scheduler can still ask done() and then destroy the frame.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        p.state->leaf = p.continuation;
        return p.continuation;
    }
    return std::noop_coroutine();
}

// Rethrows the current exception only to read its text for the log; the process then ends, so an
// exception never travels on into the scheduler.
void Routine::promise_type::unhandled_exception() {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::error(std::string("[Routine]: uncaught exception: ") + e.what());
    } catch (...) {
        Log::error("[Routine]: uncaught exception");
    }
    std::abort();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

namespace detail {

void beginWait(RoutineState* state, std::coroutine_handle<> h, RoutineWait wait) {
    state->leaf = h;
    state->wait = wait;
}

std::uint64_t currentFrame() {
    return Time::frameCount();
}
double currentTime() {
    return Time::time();
}
double currentRealTime() {
    return Time::realtimeSinceStartup();
}

}  // namespace detail

// ---------------------------------------------------------------------------------------
// Scheduler

RoutineScheduler::~RoutineScheduler() {
    stopEverything();
}

RoutineId RoutineScheduler::start(Routine routine, Component* owner) {
    if (!routine.valid() || routine.done()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = RoutineId{nextId_++};
    entry->top = routine.release();
    entry->owner = owner;
    entry->top.promise().state = &entry->state;
    entry->state.leaf = entry->top;
    // Entries are held by pointer, so e and the state address stored in the promise stay valid
    // when the vector grows.
    Entry* e = entry.get();
    entries_.push_back(std::move(entry));

    RoutineId id = e->id;
    // While this is set, a stop from inside the routine only marks the entry, since a frame must
    // not be destroyed while it executes.
    e->running = true;
    e->state.leaf.resume();
    e->running = false;
    // The vector may have grown while the routine ran; find it again by id.
    if (e->top.done() || e->stopRequested) {
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i] && entries_[i]->id == id) {
                finish(i);
                break;
            }
        return {};
    }
    return id;
}

bool RoutineScheduler::isDue(const RoutineWait& wait) const {
    const std::uint64_t frame = Time::frameCount();
    // A wait begun in frame 10 is first tested in frame 11, even a WaitSeconds of 0.
    if (frame <= wait.frame) return false;
    switch (wait.kind) {
        case RoutineWait::Kind::None:
        case RoutineWait::Kind::NextFrame:
            return true;
        case RoutineWait::Kind::ScaledSeconds:
            return Time::time() + kWaitTolerance >= wait.until;
        case RoutineWait::Kind::RealSeconds:
            return Time::realtimeSinceStartup() + kWaitTolerance >= wait.until;
        case RoutineWait::Kind::Condition:
            return (*wait.condition)();
    }
    return true;
}

void RoutineScheduler::resumeDue() {
    ++passDepth_;
    // Routines started during the pass are appended and looked at too; their waits began
    // in this frame, so none of them is due yet.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (!e || e->stopRequested || e->running) continue;
        if (!isDue(e->state.wait)) continue;
        // Cleared before the resume, not after it, because the routine records its next wait while
        // it runs.
        e->state.wait = {};
        e->running = true;
        e->state.leaf.resume();
        e->running = false;
        if (e->top.done() || e->stopRequested) finish(i);
    }
    --passDepth_;
    if (passDepth_ == 0 && hasHoles_) compact();
}

void RoutineScheduler::finish(std::size_t index) {
    // Moved out first, so that destructors run by destroy() find a hole here if they call back
    // into the scheduler.
    std::unique_ptr<Entry> entry = std::move(entries_[index]);
    hasHoles_ = true;
    // Destroying the top frame destroys the nested ones it holds.
    entry->top.destroy();
    if (passDepth_ == 0) compact();
}

void RoutineScheduler::compact() {
    std::erase(entries_, nullptr);
    hasHoles_ = false;
}

void RoutineScheduler::stop(RoutineId id) {
    if (!id) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (e && e->id == id) {
            if (e->running)
                e->stopRequested = true;  // ends when it next waits
            else
                finish(i);
            return;
        }
    }
}

void RoutineScheduler::stopAll(const Component* owner) {
    ++passDepth_;  // keep indices stable while we walk
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (!e || e->owner != owner) continue;
        if (e->running)
            e->stopRequested = true;
        else
            finish(i);
    }
    --passDepth_;
    if (passDepth_ == 0 && hasHoles_) compact();
}

void RoutineScheduler::stopEverything() {
    ++passDepth_;
    // The size is read again on each turn, so a routine started by a destructor during the walk is
    // stopped too.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry* e = entries_[i].get();
        if (!e) continue;
        if (e->running)
            e->stopRequested = true;
        else
            finish(i);
    }
    --passDepth_;
    if (passDepth_ == 0 && hasHoles_) compact();
}

// A routine marked to stop counts as ended already, even while its frame is still executing.
bool RoutineScheduler::isRunning(RoutineId id) const {
    return id && std::any_of(entries_.begin(), entries_.end(),
                             [&](const auto& e) { return e && e->id == id && !e->stopRequested; });
}

std::size_t RoutineScheduler::count() const {
    return static_cast<std::size_t>(std::count_if(
        entries_.begin(), entries_.end(), [](const auto& e) { return e && !e->stopRequested; }));
}

}  // namespace gridlock
