/*
 * Passes each vibration request first to the listener and then, depending on IsOnMobile, to the
 * phone's vibrator or a desktop gamepad.
 */
#include "framework/audio/vibration.h"

#include "platform/device/device.h"
#include "platform/device/haptics.h"

namespace Kestrel {

namespace {

// What a desktop pad does for the phone's default short vibration.
constexpr std::int64_t kDefaultRumble = 40;

void Tell(Vibration::Request request) {
    // The check is needed because calling an empty std::function throws std::bad_function_call.
    if (Vibration::requestListener) Vibration::requestListener(request);
}

}  // namespace

std::function<void(const Vibration::Request&)> Vibration::requestListener;

bool Vibration::IsOnMobile() {
    return gridlock::Device::isPhone();
}

void Vibration::Vibrate() {
    Tell({Request::Kind::Default, 0, {}, -1});
    if (IsOnMobile())
        gridlock::Device::vibrate(-1);
    else
        gridlock::Haptics::rumble(kDefaultRumble);
}

void Vibration::Vibrate(std::int64_t milliseconds) {
    Tell({Request::Kind::Milliseconds, milliseconds, {}, -1});
    if (IsOnMobile())
        gridlock::Device::vibrate(milliseconds);
    else
        gridlock::Haptics::rumble(milliseconds);
}

// A pattern has no gamepad counterpart here: off a phone only the listener learns of it. The
// listener's Request holds its own copy of the pattern.
void Vibration::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    Tell({Request::Kind::Pattern, 0, pattern, repeat});
    if (IsOnMobile()) gridlock::Device::vibratePattern(pattern, repeat);
}

bool Vibration::HasVibrator() {
    return IsOnMobile() && gridlock::Device::hasVibrator();
}

void Vibration::Cancel() {
    Tell({Request::Kind::Cancel, 0, {}, -1});
    if (IsOnMobile()) gridlock::Device::cancelVibration();
}

}  // namespace Kestrel
