#pragma once
// Work the loading screen waits for before the game scene loads (a consent form, a download).
// GameLoading activates the tasks one after another; a task tells it that it is done with
// CompleteTask().

#include "platform/ui/signal.h"

namespace Kestrel {

class LoadingTask {
  public:
    LoadingTask() = default;
    virtual ~LoadingTask() = default;
    LoadingTask(const LoadingTask&) = delete;
    LoadingTask& operator=(const LoadingTask&) = delete;

    bool IsActive() const { return isActive; }
    bool IsFinished() const { return isFinished; }

    virtual void Activate() = 0;
    // Marks the task finished and raises OnTaskCompleted.
    void CompleteTask();

    gridlock::Signal<>& OnTaskCompleted() { return onTaskCompleted_; }

  protected:
    bool isActive = false;
    bool isFinished = false;

  private:
    gridlock::Signal<> onTaskCompleted_;
};

}  // namespace Kestrel
