#pragma once
// Rumble on the desktop: the first haptic device SDL reports that can rumble (a gamepad),
// opened on the first request. Phones vibrate through their own vibrator instead.

#include <cstdint>

namespace gridlock::Haptics {

// Rumbles the device for that long; false when there is none (or milliseconds <= 0). Looks
// for a device again after one went away, so a pad plugged in later is found.
bool rumble(std::int64_t milliseconds);

}  // namespace gridlock::Haptics
