// libFuzzer entry point for the link's reading of the task server's reply: whatever the
// bytes, the reply is split or refused, and a record read from it is bounded and reads back
// to the same flags.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/log.h"
#include "platform/io/json_record.h"
#include "tasks/events_json.h"
#include "tasks/task_reply.h"

namespace {

void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "task reply: %s\n", what);
    std::abort();
}

std::string join(const std::vector<std::string_view>& pieces, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += separator;
        out += pieces[i];
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (gridlock::Log::setConsoleEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    gridlock::Result<TaskLink::TaskReply> reply = TaskLink::ParseTaskReply(text);
    if (!reply) return 0;
    const TaskLink::TaskReply& r = reply.value();
    check(r.parts.size() == 3, "not three parts");
    check(join(r.parts, "?p") == text, "the parts are not the text");
    check(join(r.records, "?user") == r.parts[0], "the records are not part 0");
    check(join(r.serials, "?device") == r.parts[1], "the serials are not part 1");
    check(r.newDeviceTasks <= TaskLink::kMaxTasks, "too many tasks for a new device");
    check(r.countIsNumber || r.newDeviceTasks == 0, "a count from no number");
    for (std::string_view serial : r.serials)
        if (auto at = r.FindDevice(serial)) check(r.serials[*at] == serial, "found another serial");
    for (std::string_view record : r.records) {
        gridlock::Result<EventsJson> read = TaskLink::ReadEventsJson(record);
        if (!read) continue;
        check(read.value().tasks.size() <= TaskLink::kMaxTasks, "too many flags in a record");
        EventsJson copy = read.value();
        copy.taskTimer.clear();  // a timer text that is not UTF-8 is written repaired
        gridlock::Result<EventsJson> again =
            TaskLink::ReadEventsJson(gridlock::JsonRecord::write(copy));
        check(again && again.value().tasks == copy.tasks, "a record does not read back");
    }
    return 0;
}
