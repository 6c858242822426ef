#pragma once
// The device's date and time, and the one text form the game stores them in.
//
// The text is the local date and time to the second followed by its offset from UTC,
// "2025-03-09T14:05:00+01:00": a person reads the local time, and the offset makes it name
// the same second on every machine, whatever its time zone or language.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace gridlock::Calendar {

using TimePoint = std::chrono::system_clock::time_point;

// The system clock, unless a test has put another source in.
TimePoint now();
// Tests: where now() reads from; an empty function goes back to the system clock.
void setSourceForTests(std::function<TimePoint()> source);

std::string format(TimePoint when);
// Only the form format() writes; anything else (another layout, a day the month does not
// have, an hour past 23) is no date.
std::optional<TimePoint> parse(std::string_view text);

// The same local time of day `months` calendar months later; a day the target month does not
// have becomes its last day (31 January + 1 month = 28 or 29 February).
TimePoint addMonths(TimePoint when, int months);

}  // namespace gridlock::Calendar
