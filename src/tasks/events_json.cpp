/*
 * Checks a server record in two steps before handing it out: first on the parsed JSON tree, then
 * through the typed reader that fills an EventsJson.
 */
#include "tasks/events_json.h"

#include "platform/io/json_record.h"
#include "platform/io/json_value.h"

namespace TaskLink {

gridlock::Result<EventsJson> ReadEventsJson(std::string_view text) {
    gridlock::Result<gridlock::JsonValue> parsed = gridlock::JsonValue::parse(text);
    if (!parsed) return gridlock::Failure{"not JSON: " + parsed.error()};
    const gridlock::JsonValue* tasks = parsed.value().kind() == gridlock::JsonValue::Kind::Object
                                           ? parsed.value().find("tasks")
                                           : nullptr;
    // A record read without its flags would pass for a device with none.
    if (!tasks) return gridlock::Failure{"no \"tasks\" list"};
    // The count is tested before the flags are read into a record: 1000 pass, 1001 are refused. A
    // "tasks" of another kind is left to the typed read.
    if (tasks->kind() == gridlock::JsonValue::Kind::Array && tasks->items().size() > kMaxTasks)
        return gridlock::Failure{"\"tasks\" has " + std::to_string(tasks->items().size()) +
                                 " flags, more than " + std::to_string(kMaxTasks)};
    EventsJson record;
    std::string error;
    if (!gridlock::JsonRecord::read(text, record, &error)) return gridlock::Failure{error};
    return record;
}

}  // namespace TaskLink
