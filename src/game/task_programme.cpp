/*
 * Keeps a day timer, a growing list of task flags and a count of send requests in one static state
 * shared by all callers.
 */
#include "game/task_programme.h"

#include "platform/core/time.h"

namespace Kestrel {

namespace {
struct State {
    double dayTimerEnds = 0.0;  // real time
    std::vector<bool> tasks;
    int sends = 0;
} g_state;
}  // namespace

// The timer is stored as an end time, so an expired or unset one gives a negative difference,
// clamped to 0.
double TaskProgramme::DaysCompleteTimerTaskingApp() {
    double left = g_state.dayTimerEnds - gridlock::Time::realtimeSinceStartup();
    return left > 0.0 ? left : 0.0;
}

void TaskProgramme::SetTask(int index, bool done) {
    if (index < 0) return;
    // New entries start as false: setting index 4 on an empty list leaves 0 to 3 not done.
    if (static_cast<std::size_t>(index) >= g_state.tasks.size())
        g_state.tasks.resize(static_cast<std::size_t>(index) + 1);
    g_state.tasks[static_cast<std::size_t>(index)] = done;
}

bool TaskProgramme::Task(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < g_state.tasks.size() &&
           g_state.tasks[static_cast<std::size_t>(index)];
}

void TaskProgramme::CallSaveTasksToDBFunction(bool) {
    ++g_state.sends;
}

// Any name other than this one is ignored; a repeated call restarts the timer.
void TaskProgramme::CreateNewTimer(const std::string& name, double seconds) {
    if (name == "TaskingAppDaysTimer")
        g_state.dayTimerEnds = gridlock::Time::realtimeSinceStartup() + seconds;
}

int TaskProgramme::SendCount() {
    return g_state.sends;
}

void TaskProgramme::ResetForTests() {
    g_state = {};
}

}  // namespace Kestrel
