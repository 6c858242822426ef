#pragma once
// Checks the library's error flag after a call; used inside the audio module only.

#include <AL/al.h>

#include <string>
#include <string_view>

#include "platform/core/log.h"

namespace gridlock {

// True when the last calls raised no error; otherwise logs what failed (`what`, then the
// quoted `name` of the clip or object when given) and why. Builds no text unless it fails,
// so that it is free on every frame.
inline bool alSucceeded(std::string_view what, std::string_view name = {}) {
    ALenum error = alGetError();
    if (error == AL_NO_ERROR) return true;
    const ALchar* text = alGetString(error);
    std::string message = "[Audio]: " + std::string(what);
    if (!name.empty()) message += " \"" + std::string(name) + "\"";
    Log::error(message + " failed: " + (text ? text : std::to_string(error)));
    return false;
}

}  // namespace gridlock
