// Every setting the game knows. Add a line here to add a setting; the settings file may then
// name it.
#include "platform/io/settings.h"

namespace gridlock {

// Hands out the fixed catalogue of settings as a read-only view: a row ties a dotted name to a
// value type, a default, a help text and, where given, a numeric range or a list of accepted
// words. Rows that need neither range nor words end after the help text. Readers look a value up
// by its exact name, as HttpClient does with "network.timeoutSeconds" and Reachability with
// "network.reachability", so renaming a row means changing those lookups too. The call can be
// repeated cheaply, since the rows are built on the first one and shared afterwards.
std::span<const SettingDefinition> settingDefinitions() {
    using T = SettingType;
    using List = std::vector<std::string>;
    // Built once, on the first call, with initialisation that C++ makes thread-safe, and const
    // afterwards. Columns are positional: name, type, default, help, lowest value, highest value,
    // choices. That is why "network.reachability" carries two empty braces: they fill the range
    // places so that its words land in the choices. Text defaults are wrapped in std::string
    // because a bare literal is a const char pointer, and float defaults carry an f because a bare
    // 160.0 is a double. The default of "ads.networks" is unwrapped from its parse result with no
    // fallback, so that literal has to stay valid JSON.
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
        // Advertising: the identifiers of the three networks (the AdMob defaults are its
        // published test units), the connectivity probe, and the desktop's simulated networks.
        {"ads.AppOpen_adUnitId_Admob", T::String,
         std::string("ca-app-pub-3940256099942544/9257395921"), "AdMob app-open ad unit"},
        {"ads.Banner_adUnitId_Admob", T::String,
         std::string("ca-app-pub-3940256099942544/6300978111"), "AdMob banner ad unit"},
        {"ads.Big_Banner_adUnitId_Admob", T::String,
         std::string("ca-app-pub-3940256099942544/6300978111"), "AdMob medium rectangle ad unit"},
        {"ads.Intersttial_adUnitId", T::String,
         std::string("ca-app-pub-3940256099942544/1033173712"), "AdMob interstitial ad unit"},
        {"ads.RewardedIntersttial_adUnitId", T::String,
         std::string("ca-app-pub-3940256099942544/1033173712"),
         "AdMob rewarded interstitial ad unit"},
        {"ads.Rewarded_adUnitId_Admob", T::String,
         std::string("ca-app-pub-3940256099942544/5224354917"), "AdMob rewarded ad unit"},
        {"ads.bannerPlacementID_Meta", T::String, std::string("meta-test-banner"),
         "Meta banner placement"},
        {"ads.BigBannerPlacementID_Meta", T::String, std::string("meta-test-rectangle"),
         "Meta rectangle placement"},
        {"ads.InterstitialPlacementId_Meta", T::String, std::string("meta-test-interstitial"),
         "Meta interstitial placement"},
        {"ads.rewardedPlacementId_Meta", T::String, std::string("meta-test-rewarded"),
         "Meta rewarded video placement"},
        {"ads._gameId", T::String, std::string("pylon-test-game"), "network C game identifier"},
        {"ads._testMode", T::Bool, false, "network C test mode"},
        {"ads.Banner_adUnitId_Pylon", T::String, std::string("Banner"),
         "network C banner placement"},
        {"ads.Interstitial_adUnitIdPylon", T::String, std::string("Interstitial"),
         "network C interstitial placement"},
        {"ads.Rewarded_adUnitIdPylon", T::String, std::string("Rewarded"),
         "network C rewarded placement"},
        {"ads.probeAddress", T::String, std::string(),
         "address the connectivity watch polls with GET (https); empty: the watch reads the "
         "device's reachability only"},
        {"ads.networks", T::Object, JsonValue::parse("{}").value(),
         "desktop simulation per network (admob, meta, pylon): {\"fill\": probability a load "
         "succeeds 0..1, \"latencySeconds\": time a load takes, \"skipsRewarded\": the viewer "
         "closes rewarded ads early}; defaults 1, 0.5, false"},
        {"ads.interstitialSeconds", T::Float, 5.f,
         "how long a simulated interstitial or app-open ad runs", 0.5, 600},
        {"ads.rewardedSeconds", T::Float, 10.f, "how long a simulated rewarded ad runs", 0.5, 600},
        {"ads.consentRequired", T::Bool, false,
         "the simulated consent SDK asks for consent with its form"},
        {"ads.bannerCycle", T::Bool, false,
         "run the banner cycle (AdMob, then Meta banners) from the game's start"},
        {"startup.gameSceneDelay", T::Float, 20.f,
         "seconds of game time the loading scene waits before it loads the game scene", 0, 3600},
        {"debug.levelNavigation", T::Bool, false,
         "show the HUD's first, previous and next level buttons (for testing levels)"},
    };
    // The span points into the static table and copies no rows; a table local to the call would
    // leave it dangling. Some bounds matter to the readers: "network.timeoutSeconds" starts at 1,
    // and libcurl takes a time-out of 0 as no limit; the default 10 becomes 10000 milliseconds in
    // HttpClient. The top of "network.maxResponseBytes", 1073741824, is 2 to the power 30 and fits
    // a signed 32-bit int. A choice added to "network.reachability" also needs a branch in
    // Reachability::current(), or it is logged as unknown and the system is asked.
    return table;
}

}  // namespace gridlock
