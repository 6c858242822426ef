// Desktop answers for phone-only queries: settings stand in for the system, and URLs go to
// the desktop's opener program.
#include <SDL.h>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/io/settings.h"

namespace gridlock::Device {

std::string serial() {
    std::string chosen = Settings::getString("device.serial");
    return chosen.empty() ? installationIdentifier() : chosen;
}

bool isPhone() {
    return false;
}

// The desktop has no vibrator.
void vibrate(std::int64_t) {}
void vibratePattern(const std::vector<std::int64_t>&, int) {}
bool hasVibrator() {
    return false;
}
void cancelVibration() {}

std::vector<std::string> installedPackages() {
    return Settings::getStringList("device.installedPackages");
}

namespace {
// Control characters from outside must not break or forge log lines.
std::string printable(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}
}  // namespace

bool openUrl(std::string_view url) {
    if (!isOpenableUrl(url)) {
        Log::error("[Device]: refused to open \"" + printable(url) +
                   "\": only http, https and mailto URLs without spaces, and file URLs of an "
                   "existing HTML page, are opened");
        return false;
    }
    // SDL hands the URL to the desktop's opener as one argument, without a shell.
    const std::string text(url);
    if (SDL_OpenURL(text.c_str()) != 0) {
        Log::error("[Device]: cannot open \"" + printable(url) + "\": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace gridlock::Device
