// Desktop rumble through SDL's haptic subsystem.
#include <SDL.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/device/haptics.h"

namespace gridlock::Haptics {

namespace {

constexpr float kStrength = 0.6f;  // a firm tap, not a shake
// SDL takes the length as 32-bit milliseconds; nothing in a game rumbles longer than this.
constexpr std::int64_t kLongest = 10'000;

struct State {
    bool started = false;
    bool unavailable = false;  // the subsystem could not start: never try again
    SDL_Haptic* device = nullptr;
};

State& state() {
    static State s;
    return s;
}

SDL_Haptic* findDevice() {
    const int count = SDL_NumHaptics();
    for (int i = 0; i < count; ++i) {
        SDL_Haptic* haptic = SDL_HapticOpen(i);
        if (!haptic) continue;
        if (SDL_HapticRumbleSupported(haptic) == SDL_TRUE && SDL_HapticRumbleInit(haptic) == 0) {
            const char* name = SDL_HapticName(i);
            Log::info(std::string("[Device]: Rumble on \"") + (name ? name : "haptic device") +
                      "\"");
            return haptic;
        }
        SDL_HapticClose(haptic);
    }
    return nullptr;
}

}  // namespace

bool rumble(std::int64_t milliseconds) {
    State& s = state();
    if (milliseconds <= 0 || s.unavailable) return false;
    if (!s.started) {
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
            Log::info(std::string("[Device]: No rumble: ") + SDL_GetError());
            s.unavailable = true;
            return false;
        }
        s.started = true;
    }
    if (!s.device) s.device = findDevice();
    if (!s.device) return false;
    const auto length = static_cast<Uint32>(std::min(milliseconds, kLongest));
    if (SDL_HapticRumblePlay(s.device, kStrength, length) == 0) return true;
    // Most likely unplugged: look again next time.
    SDL_HapticClose(s.device);
    s.device = nullptr;
    return false;
}

}  // namespace gridlock::Haptics
