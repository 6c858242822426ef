#pragma once
// What the game flow needs of the task-server link: the day timer, the task flags and the
// send. The link itself (device identity, named timers on the preference store, the
// exchange with the server) is a later piece; until it is in, this keeps the day timer
// and the flags in memory for the run, and sends nothing.

#include <string>
#include <vector>

namespace Kestrel {

class TaskProgramme {
  public:
    // Seconds left on the day timer, 0 when none runs.
    static double DaysCompleteTimerTaskingApp();
    // Marks task `index` done (the list grows as needed).
    static void SetTask(int index, bool done);
    static bool Task(int index);
    // Sends the task list to the server (a timer-triggered save).
    static void CallSaveTasksToDBFunction(bool timerTriggered);
    static void CreateNewTimer(const std::string& name, double seconds);
    static int SendCount();  // how many sends were asked for this run
    static void ResetForTests();
};

}  // namespace Kestrel
