/*
 * Completes a loading task by setting the finished flag first, so OnTaskCompleted's listeners
 * already see IsFinished() as true.
 */
#include "framework/startup/loading_task.h"

namespace Kestrel {

void LoadingTask::CompleteTask() {
    isFinished = true;
    onTaskCompleted_.invoke();
}

}  // namespace Kestrel
