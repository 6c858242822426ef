// Every setting the game knows. Add a line here to add a setting; the settings file may then
// name it.
#include "platform/io/settings.h"

namespace gridlock {

std::span<const SettingDefinition> settingDefinitions() {
    using T = SettingType;
    using List = std::vector<std::string>;
    static const std::vector<SettingDefinition> table = {
        {"app.packageIdentifier", T::String, std::string("com.kestrel.gridlock"),
         "the identifier the game is published under"},
        {"network.reachability",
         T::String,
         std::string("auto"),
         "network state to report: auto asks the system, none, carrier or local force it",
         {},
         {},
         {"auto", "none", "carrier", "local"}},
        {"network.timeoutSeconds", T::Int, 10, "longest time an HTTP request may take", 1, 600},
        {"network.maxResponseBytes", T::Int, 1048576,
         "largest HTTP response body accepted; larger ones are aborted", 1, 1073741824},
        {"screen.width", T::Int, 720, "screen width in pixels", 1, 16384},
        {"screen.height", T::Int, 1280, "screen height in pixels", 1, 16384},
        {"screen.dpi", T::Float, 160.f, "screen density in dots per inch", 1, 10000},
        {"device.serial", T::String, std::string(),
         "device serial number reported on desktop (phones ask the system)"},
        {"device.installedPackages", T::StringList, List{},
         "package identifiers reported as installed on desktop (phones ask the system)"},
        {"tasks.serverUrl", T::String, std::string("https://127.0.0.1:47810/"),
         "base address of the task server; its two endpoints are paths under it (scripts/play "
         "runs one here)"},
        {"tasks.companionPackage", T::String, std::string("com.marrowfield.bountyline"),
         "package identifier of the companion task application"},
        {"tasks.caFile", T::String, std::string("taskserver/cert.pem"),
         "PEM file of the only authority trusted for the task server (a path relative to the "
         "data folder is read there); empty: the system's authorities"},
        {"tasks.allowInsecureHttp", T::Bool, false,
         "let the task link use a plain http server address (tests only)"},
        {"links.privacyUrl", T::String, std::string("privacy.html"),
         "what the settings panel's link button opens: a URL, or a page in the assets folder"},
        {"startup.gameSceneDelay", T::Float, 20.f,
         "seconds of game time the loading scene waits before it loads the game scene", 0, 3600},
        {"debug.levelNavigation", T::Bool, false,
         "show the HUD's first, previous and next level buttons (for testing levels)"},
    };
    return table;
}

}  // namespace gridlock
