// Rumble without a device to count on: lengths that are no rumble never rumble, and asking
// is never an error, with or without a pad on this machine.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/device/haptics.h"

namespace gridlock {
namespace {

TEST(Haptics, RequestsAreQuietWhateverTheMachineHas) {
    LogCapture log;
    EXPECT_FALSE(Haptics::rumble(0));
    EXPECT_FALSE(Haptics::rumble(-5));
    for (std::int64_t ms : {40ll, 400ll, 1ll << 40})
        (void)Haptics::rumble(ms);
    for (const LogLine& line : log.lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.message;
}

}  // namespace
}  // namespace gridlock
