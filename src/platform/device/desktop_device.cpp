// Desktop answers for phone-only queries: settings stand in for the system, and URLs go to
// the desktop's opener program.
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/io/settings.h"

extern char** environ;

namespace gridlock::Device {

std::string serial() {
    std::string chosen = Settings::getString("device.serial");
    return chosen.empty() ? installationIdentifier() : chosen;
}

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
                   "\": only http, https and mailto URLs without spaces are opened");
        return false;
    }
    std::string program = Settings::getString("device.urlOpener");
    std::string argument(url);
    // An argv array and no shell: the URL reaches the opener as one argument, whatever it holds.
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t child = 0;
    int rc = posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::error("[Device]: cannot start " + program + " to open a URL: " + std::strerror(rc));
        return false;
    }
    // The opener hands the URL on and exits; reap it without holding up the frame.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace gridlock::Device
