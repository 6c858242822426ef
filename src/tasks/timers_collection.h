#pragma once
// The link's named timers as kept in the preference store under "TimerCollection":
// {"timerData":[{"timerName":"WithdrawTimer","timerCompleted":false}]}. Each timer's end is
// kept apart, under the timer's own name.

#include <string>
#include <vector>

struct TimerData {
    std::string timerName;
    bool timerCompleted = false;

    template <class V>
    void fields(V& v) {
        v("timerName", timerName);
        v("timerCompleted", timerCompleted);
    }
};

struct TimersCollection {
    std::vector<TimerData> timerData;

    template <class V>
    void fields(V& v) {
        v("timerData", timerData);
    }
};
