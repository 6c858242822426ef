/*
 * Keeps named countdown timers in memory as end times on the real-time clock, so the seconds left
 * are worked out when asked for and nothing ticks.
 */
#include "ads/task_link_seam.h"

#include <map>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace TaskLinkSeam {

namespace {
std::map<std::string, double>& ends() {  // real time since start
    static std::map<std::string, double> e;
    return e;
}
}  // namespace

int SecondsLeft(const std::string& timerName) {
    auto found = ends().find(timerName);
    if (found == ends().end()) return 0;
    const double left = found->second - gridlock::Time::realtimeSinceStartup();
    // The cast drops the fraction: 0.9 seconds left already reads as 0, like a timer that has
    // ended.
    return left > 0.0 ? static_cast<int>(left) : 0;
}

void CreateNewTimer(const std::string& timerName, double secondsFromNow) {
    ends()[timerName] = gridlock::Time::realtimeSinceStartup() + secondsFromNow;
}

void CallGetInititalDataFunction() {
    gridlock::Log::warning(
        "[Ads]: The task-server link is not in the game yet: its first "
        "exchange is not started");
}

void ResetForTests() {
    ends().clear();
}

}  // namespace TaskLinkSeam
