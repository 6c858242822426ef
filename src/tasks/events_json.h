#pragma once
// The task record exchanged with the task server: the device's task flags and, when a daily
// task is reported, the moment one day after the report. Its JSON text has "tasks" and then
// "taskTimer": {"tasks":[true,false,false],"taskTimer":""}.

#include <string>
#include <string_view>
#include <vector>

#include "platform/io/result.h"

struct EventsJson {
    std::vector<bool> tasks;  // index 0: the companion application; index d: day d
    std::string taskTimer;    // empty unless a daily task is reported

    template <class V>
    void fields(V& v) {
        v("tasks", tasks);
        v("taskTimer", taskTimer);
    }
};

namespace TaskLink {

// No device has more task flags than this; a record or a reply with more is refused.
inline constexpr std::size_t kMaxTasks = 1000;

// A record from the server. Fails, naming what was wrong, when the text is not a JSON object,
// has no "tasks", or its "tasks" is not a list of at most kMaxTasks booleans.
gridlock::Result<EventsJson> ReadEventsJson(std::string_view text);

}  // namespace TaskLink
