#pragma once
// The task server's answer to the select of every row of a game's table, in plain text:
//     record?userrecord?user...?pserial?deviceserial?device...?pN?tasks
// Part 0 holds the devices' task records, part 1 their serials in the same order, part 2
// starts with the number of task flags a new device gets. Separators may also end a list
// ("a?userb?user"), which only adds an empty last item.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/io/result.h"

namespace TaskLink {

struct TaskReply {
    // Views into the text the reply was parsed from.
    std::vector<std::string_view> parts;  // the three parts
    std::vector<std::string_view> records;
    std::vector<std::string_view> serials;
    std::string_view countText;  // what stood before the first "?tasks"
    // The number of tasks for a new device; 0 when countText is no number.
    std::size_t newDeviceTasks = 0;
    bool countIsNumber = false;

    // Where the serial first appears in the serials, if it does.
    std::optional<std::size_t> FindDevice(std::string_view serial) const;
};

// Fails, naming what was wrong, unless the text has exactly three parts, and when the number
// of tasks is negative or above kMaxTasks.
gridlock::Result<TaskReply> ParseTaskReply(std::string_view text);

// Every separator cuts, empty pieces included: "a?userb?user" by "?user" is "a", "b", "".
std::vector<std::string_view> Split(std::string_view text, std::string_view separator);

}  // namespace TaskLink
