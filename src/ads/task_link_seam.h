#pragma once
// Seam: what the orchestrator needs of the task-server link (DatabaseScript), which is being
// built elsewhere and is not in the game yet: the seconds left on the "BannersTimer" timer
// (bannersTimers), creating that timer, and starting the link's first exchange. Until the link
// is in, the timers live in memory for the run and the exchange is not started (a warning
// says so). Replace these three calls with DatabaseScript::instance's when it arrives.

#include <string>

namespace TaskLinkSeam {

// Seconds left on the named timer, truncated; 0 when it does not run.
int SecondsLeft(const std::string& timerName);
void CreateNewTimer(const std::string& timerName, double secondsFromNow);
void CallGetInititalDataFunction();
void ResetForTests();

}  // namespace TaskLinkSeam
