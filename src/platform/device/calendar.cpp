/*
 * Supplies the current time, a fixed-width text form with a UTC offset, and month arithmetic in
 * local time. Tests can replace the clock behind now(); the other functions work only on the
 * moment passed in. format writes whole seconds and parse reads the same layout back, so a
 * fraction of a second is lost on that trip, while addMonths carries it over.
 */
#include "platform/device/calendar.h"

#include <cstdio>
#include <ctime>
#include <utility>

namespace gridlock::Calendar {

namespace {

// A function-local static is built on first use, so it is ready even for callers that run during
// static initialisation.
std::function<TimePoint()>& source() {
    static std::function<TimePoint()> s;
    return s;
}

std::time_t wholeSeconds(TimePoint when) {
    // Rounds down, not towards zero: half a second before the epoch becomes -1, which leaves a
    // fraction of +0.5 in addMonths rather than a negative one.
    return static_cast<std::time_t>(
        std::chrono::floor<std::chrono::seconds>(when).time_since_epoch().count());
}

// The digits at [from, from + count), or -1 when one of them is not a digit.
int digits(std::string_view text, std::size_t from, std::size_t count) {
    int value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

TimePoint now() {
    // An empty function means the system clock, so setting one restores it.
    return source() ? source()() : std::chrono::system_clock::now();
}

void setSourceForTests(std::function<TimePoint()> s) {
    source() = std::move(s);
}

std::string format(TimePoint when) {
    std::time_t seconds = wholeSeconds(when);
    std::tm local{};
    const bool haveLocal = localtime_r(&seconds, &local) != nullptr;
    long offset = haveLocal ? local.tm_gmtoff : 0;
    // Old local mean times have offsets with seconds in them, which the text cannot carry:
    // such a moment is written in UTC instead, still exact.
    if (!haveLocal || offset % 60 != 0) {
        offset = 0;
        gmtime_r(&seconds, &local);
    }
    const char sign = offset < 0 ? '-' : '+';
    // The sign is split off first so that both parts print as positive: -12600 s gives 210
    // minutes, written -03:30.
    const long minutes = (offset < 0 ? -offset : offset) / 60;
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                  local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                  local.tm_min, local.tm_sec, sign, minutes / 60, minutes % 60);
    return text;
}

std::optional<TimePoint> parse(std::string_view text) {
    // YYYY-MM-DDTHH:MM:SS+HH:MM
    if (text.size() != 25 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':' || (text[19] != '+' && text[19] != '-') ||
        text[22] != ':')
        return std::nullopt;
    const int year = digits(text, 0, 4), month = digits(text, 5, 2), day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2), minute = digits(text, 14, 2),
              second = digits(text, 17, 2);
    const int offsetHours = digits(text, 20, 2), offsetMinutes = digits(text, 23, 2);
    // The lower bounds also catch the -1 that digits returns for a bad character.
    if (year < 1 || month < 1 || day < 1 || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || offsetHours < 0 || offsetHours > 18 || offsetMinutes < 0 ||
        offsetMinutes > 59)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // Rejects days the month lacks, such as 30 February, and months above 12.
    if (!date.ok()) return std::nullopt;
    const std::chrono::minutes offset{(offsetHours * 60 + offsetMinutes) *
                                      (text[19] == '-' ? -1 : 1)};
    // Local time is UTC plus the offset, so the offset is subtracted: 12:00:00+02:00 is 10:00 UTC.
    const auto utc = std::chrono::sys_days(date) + std::chrono::hours(hour) +
                     std::chrono::minutes(minute) + std::chrono::seconds(second) - offset;
    return std::chrono::time_point_cast<TimePoint::duration>(utc);
}

TimePoint addMonths(TimePoint when, int months) {
    std::time_t seconds = wholeSeconds(when);
    const TimePoint::duration fraction = when - std::chrono::system_clock::from_time_t(seconds);
    std::tm local{};
    if (!localtime_r(&seconds, &local)) return when;
    using namespace std::chrono;
    year_month_day date = year{local.tm_year + 1900} /
                          month{static_cast<unsigned>(local.tm_mon + 1)} /
                          day{static_cast<unsigned>(local.tm_mday)};
    // Carries into the year and leaves the day number alone, so the date may not exist: 31 January
    // plus one month is 31 February, which the next step turns into the last day of February.
    date += std::chrono::months{months};
    if (!date.ok()) date = date.year() / date.month() / last;
    local.tm_year = static_cast<int>(date.year()) - 1900;
    local.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    local.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    local.tm_isdst = -1;  // the target day's own daylight-saving rule
    std::time_t later = std::mktime(&local);
    // On failure the moment comes back unchanged, as it does when the local time cannot be read.
    if (later == static_cast<std::time_t>(-1)) return when;
    return system_clock::from_time_t(later) + fraction;
}

}  // namespace gridlock::Calendar
