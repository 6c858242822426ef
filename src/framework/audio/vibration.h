#pragma once
// The phone's vibrator. Off a phone every call does nothing (or answers false), except that
// Vibrate() and Vibrate(milliseconds) rumble a gamepad where the desktop has one. Tests see
// every request through the listener, whatever the platform does with it.

#include <cstdint>
#include <functional>
#include <vector>

namespace Kestrel {

class Vibration {
  public:
    struct Request {
        enum class Kind { Default, Milliseconds, Pattern, Cancel };
        Kind kind = Kind::Default;
        std::int64_t milliseconds = 0;
        std::vector<std::int64_t> pattern;
        int repeat = -1;
    };

    // The platform's own short vibration.
    static void Vibrate();
    static void Vibrate(std::int64_t milliseconds);
    // Off and on lengths in milliseconds, starting with a pause; repeat is the index to loop
    // from, or -1 for once.
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    static bool HasVibrator();
    static void Cancel();
    static bool IsOnMobile();

    // Told of every request before the platform acts on it; empty unless a test installs one.
    static std::function<void(const Request&)> requestListener;
};

}  // namespace Kestrel
