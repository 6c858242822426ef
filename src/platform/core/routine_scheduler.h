#pragma once
// Keeps the started routines and resumes those whose wait is over, once per frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/routine.h"

namespace gridlock {

class Component;

class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait. Returns an empty id if it ended at once.
    RoutineId start(Routine routine, Component* owner);
    void stop(RoutineId id);
    void stopAll(const Component* owner);
    void stopEverything();
    void resumeDue();
    bool isRunning(RoutineId id) const;
    std::size_t count() const;

  private:
    struct Entry {
        RoutineId id;
        Routine::Handle top;
        RoutineState state;
        Component* owner = nullptr;  // its routines are stopped before it goes away
        bool running = false;
        bool stopRequested = false;
    };
    bool isDue(const RoutineWait& wait) const;
    void finish(std::size_t index);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::uint64_t nextId_ = 1;
    int passDepth_ = 0;
    bool hasHoles_ = false;
};

}  // namespace gridlock
