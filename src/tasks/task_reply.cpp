/*
 * Cuts the server's plain text into lists of records and serials and reads the task count for a
 * new device. ParseTaskReply splits twice, first into parts and then into items, and the source
 * text must outlive the reply. The two lists are not compared in length, so an index from
 * FindDevice must be checked against records before use.
 */
#include "tasks/task_reply.h"

#include <charconv>
#include <string>

#include "tasks/events_json.h"

namespace TaskLink {

namespace {

std::string_view trimmed(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// The start of a text for a message: a reply can be a megabyte long.
std::string excerpt(std::string_view text) {
    constexpr std::size_t kShown = 40;
    return text.size() <= kShown ? std::string(text) : std::string(text.substr(0, kShown)) + "...";
}

}  // namespace

std::vector<std::string_view> Split(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    // The separator must not be empty, or from would stay put and the loop would never end.
    for (std::size_t at = text.find(separator); at != std::string_view::npos;
         at = text.find(separator, from)) {
        pieces.push_back(text.substr(from, at - from));
        from = at + separator.size();
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

std::optional<std::size_t> TaskReply::FindDevice(std::string_view serial) const {
    for (std::size_t i = 0; i < serials.size(); ++i)
        if (serials[i] == serial) return i;
    return std::nullopt;
}

gridlock::Result<TaskReply> ParseTaskReply(std::string_view text) {
    std::vector<std::string_view> parts = Split(text, "?p");
    // A "?p" inside a record or a serial cuts too, and the reply is then refused.
    if (parts.size() != 3)
        return gridlock::Failure{"expected three parts separated by \"?p\", found " +
                                 std::to_string(parts.size())};
    TaskReply reply;
    reply.parts = parts;
    reply.records = Split(parts[0], "?user");
    reply.serials = Split(parts[1], "?device");
    reply.countText = parts[2].substr(0, parts[2].find("?tasks"));

    // A decimal integer, optionally signed and padded with spaces, as a person would write it.
    std::string_view number = trimmed(reply.countText);
    // from_chars takes a leading minus but not a plus.
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    long long count = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), count);
    // A count too large for the type still has all its digits consumed, so it passes this test and
    // is refused below, while "12a" stops at the a and counts as no number.
    if (number.empty() || ec == std::errc::invalid_argument || end != number.data() + number.size())
        return reply;  // no number: a new device gets no tasks
    if (ec == std::errc::result_out_of_range || count < 0 ||
        count > static_cast<long long>(kMaxTasks))
        return gridlock::Failure{"the number of tasks for a new device, \"" +
                                 excerpt(reply.countText) + "\", is not within 0.." +
                                 std::to_string(kMaxTasks)};
    reply.newDeviceTasks = static_cast<std::size_t>(count);
    reply.countIsNumber = true;
    return reply;
}

}  // namespace TaskLink
