/*
 * Checks that a time is written as local time with its offset, read back to the same second, moved
 * by months and taken from a clock that a test can set. The local zone is process-wide state in
 * TZ, so InZone swaps it for one scope, and expected instants come from utc, which does not depend
 * on it. The parsing tests accept the form that format writes and let the offset in the text
 * decide the instant.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/device/calendar.h"

namespace gridlock {
namespace {

using namespace std::chrono;
using Calendar::TimePoint;

// Runs the body with TZ set to the zone, and puts the old zone back after.
class InZone {
  public:
    explicit InZone(const char* zone) {
        // Copied into a string, because the pointer from getenv may no longer be valid once setenv
        // has run.
        if (const char* old = std::getenv("TZ")) old_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // A variable that was unset is removed again, since an empty TZ does not mean the same as
    // none. tzset then makes the C library take up the change.
    ~InZone() {
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }

  private:
    std::optional<std::string> old_;
};

TimePoint utc(int y, unsigned m, unsigned d, int h, int min, int s) {
    return time_point_cast<TimePoint::duration>(sys_days(year{y} / month{m} / day{d}) + hours(h) +
                                                minutes(min) + seconds(s));
}

TEST(CalendarTest, WritesLocalTimeWithItsOffset) {
    const TimePoint when = utc(2025, 3, 9, 13, 5, 7);
    {
        InZone zone("UTC0");
        EXPECT_EQ(Calendar::format(when), "2025-03-09T13:05:07+00:00");
    }
    {
        // Such zone strings count hours west of Greenwich, so -1 is one hour ahead. Summer time
        // starts on the last Sunday of March: 9 March still has +01:00, 1 July has +02:00.
        InZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
        EXPECT_EQ(Calendar::format(when), "2025-03-09T14:05:07+01:00");
        EXPECT_EQ(Calendar::format(utc(2025, 7, 1, 12, 0, 0)), "2025-07-01T14:00:00+02:00");
    }
    {
        InZone zone("<-0330>3:30");  // half an hour too, west of Greenwich
        EXPECT_EQ(Calendar::format(when), "2025-03-09T09:35:07-03:30");
    }
    // Fractions of a second are dropped, never rounded up.
    InZone zone("UTC0");
    EXPECT_EQ(Calendar::format(when + milliseconds(999)), "2025-03-09T13:05:07+00:00");
}

TEST(CalendarTest, ReadsBackTheSameSecondInAnyZone) {
    const TimePoint when = utc(2031, 12, 31, 23, 59, 59);
    std::string written;
    {
        InZone zone("JST-9");
        // Nine hours ahead this reads 2032-01-01T08:59:59+09:00, another day and year than in UTC,
        // so a reader that ignored the offset would be caught.
        written = Calendar::format(when);
    }
    for (const char* reader : {"UTC0", "EST5EDT,M3.2.0,M11.1.0", "<+1345>-13:45"}) {
        SCOPED_TRACE(reader);
        InZone zone(reader);
        std::optional<TimePoint> back = Calendar::parse(written);
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, when);
        EXPECT_EQ(Calendar::parse(Calendar::format(when)), when);
    }
}

TEST(CalendarTest, AnythingButItsOwnFormIsNoDate) {
    // Besides foreign layouts, the list holds well-formed texts with impossible values, such as 29
    // February 2025, hour 24, second 60 or an offset of 19 hours.
    for (const char* text :
         {"", "soon", "03/09/2025 14:05:07", "2025-03-09 14:05:07+01:00", "2025-03-09T14:05:07",
          "2025-03-09T14:05:07Z", "2025-02-29T10:00:00+00:00", "2025-04-31T10:00:00+00:00",
          "2025-13-01T10:00:00+00:00", "2025-00-01T10:00:00+00:00", "2025-01-01T24:00:00+00:00",
          "2025-01-01T10:60:00+00:00", "2025-01-01T10:00:60+00:00", "2025-01-01T10:00:00+19:00",
          "0000-01-01T10:00:00+00:00", "2025-01-01T10:00:00+00:00 ", "+025-01-01T10:00:00+00:00",
          "2025-01-0aT10:00:00+00:00", "12025-01-01T10:00:00+00:00"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Calendar::parse(text));
    }
    // 2024 is a leap year, so this day exists; 10:00 at five hours behind is 15:00 UTC.
    EXPECT_EQ(Calendar::parse("2024-02-29T10:00:00-05:00"), utc(2024, 2, 29, 15, 0, 0));
}

TEST(CalendarTest, AMonthLaterKeepsTheLocalTimeAndEndsAtTheMonthsLastDay) {
    InZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    struct Case {
        const char* from;
        int months;
        const char* to;
    } cases[] = {
        {"2025-01-31T20:15:00+01:00", 1, "2025-02-28T20:15:00+01:00"},
        {"2024-01-31T20:15:00+01:00", 1, "2024-02-29T20:15:00+01:00"},
        {"2025-12-15T08:00:00+01:00", 1, "2026-01-15T08:00:00+01:00"},
        // Across the change to summer time: the same wall-clock hour.
        {"2025-03-10T09:00:00+01:00", 1, "2025-04-10T09:00:00+02:00"},
        {"2025-05-31T09:00:00+02:00", -3, "2025-02-28T09:00:00+01:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        std::optional<TimePoint> from = Calendar::parse(c.from);
        ASSERT_TRUE(from);
        // A day the target month lacks becomes its last: 31 May less three months is 28 February.
        // The offset is worked out anew for the new date, here from +02:00 to +01:00.
        EXPECT_EQ(Calendar::format(Calendar::addMonths(*from, c.months)), c.to);
    }
}

TEST(CalendarTest, TestsCanSetTheClock) {
    const TimePoint fixed = utc(2030, 6, 1, 0, 0, 0);
    Calendar::setSourceForTests([fixed] { return fixed; });
    EXPECT_EQ(Calendar::now(), fixed);
    // Null brings the real clock back; without this the fixed time would stay in force after the
    // test.
    Calendar::setSourceForTests(nullptr);
    EXPECT_GT(Calendar::now(), utc(2024, 1, 1, 0, 0, 0));
}

}  // namespace
}  // namespace gridlock
