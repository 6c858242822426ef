/*
 * Keeps the state of a placement-based ad package and reports to listeners given as raw pointers.
 * After initialisation, a filled load adds its placement to the ready ads, and an accepted show
 * takes one entry out again. Banners follow a separate path with plain callbacks: a loaded
 * placement stays loaded until the banner is hidden with destroy, and all placements share one
 * bar. Each delayed listener call first checks the listener's life token.
 */
#include "platform/ads/pylon_ads.h"

#include <set>

#include "platform/ads/ad_simulation.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace gridlock::pylon_ads {

namespace {

constexpr double kInitialisationSeconds = 0.3;

struct SdkState {
    bool initialized = false;
    bool initializing = false;
    // A multiset, so that two filled loads of one placement allow two shows: the first show erases
    // one entry and the second still finds the other.
    std::multiset<std::string> ready;  // one entry per loaded, not yet shown ad
    std::set<std::string> bannersLoaded;
    std::string bannerShown;
    Ref<SceneObject> bannerBar;
};

// Calls into the listener from the frame loop, while it lives.
template <class L, class Fn>
void tell(L* listener, Fn fn, double afterSeconds = 0.0) {
    if (!listener) return;
    // The token expires together with the listener. Holding it weakly neither prolongs that life
    // nor lets the raw pointer be used after it, because the call is made only if lock() succeeds.
    std::weak_ptr<int> life = listener->lifeToken();
    AdSimulation::after(afterSeconds, [listener, life, fn = std::move(fn)] {
        if (life.lock()) fn(*listener);
    });
}

}  // namespace

bool isSupported() {
    return true;
}

bool isInitialized() {
    return perEngine<SdkState>().initialized;
}

void initialize(const std::string& gameId, bool, InitializationListener* listener) {
    SdkState& s = perEngine<SdkState>();
    if (s.initialized || s.initializing) return;
    if (gameId.empty()) {
        tell(listener, [](InitializationListener& l) {
            l.OnInitializationFailed(InitializationError::InvalidArgument,
                                     "The game identifier is empty");
        });
        return;
    }
    s.initializing = true;
    const int generation = AdSimulation::generation();
    AdSimulation::after(kInitialisationSeconds, [generation] {
        // A timer from an earlier generation must not mark the present state as initialised.
        if (generation != AdSimulation::generation()) return;
        SdkState& now = perEngine<SdkState>();
        now.initialized = true;
        now.initializing = false;
    });
    tell(
        listener, [](InitializationListener& l) { l.OnInitializationComplete(); },
        kInitialisationSeconds);
}

void load(const std::string& placementId, LoadListener* listener) {
    if (!isInitialized()) {
        tell(listener, [placementId](LoadListener& l) {
            l.OnAdFailedToLoad(placementId, LoadError::Initialization,
                               "The package is not initialised");
        });
        return;
    }
    if (placementId.empty()) {
        tell(listener, [](LoadListener& l) {
            l.OnAdFailedToLoad("", LoadError::InvalidArgument, "The placement is empty");
        });
        return;
    }
    // A null listener gives an empty token. The load still runs, and its ad can be shown later.
    std::weak_ptr<int> life = listener ? listener->lifeToken() : std::weak_ptr<int>();
    AdSimulation::load(AdNetwork::Pylon,
                       [placementId, listener, life](bool filled, std::string error) {
                           // Recorded before the listener is looked at, so the ad is kept even if
                           // the listener died during the load, and a listener that calls show
                           // from OnAdLoaded finds it ready.
                           if (filled) perEngine<SdkState>().ready.insert(placementId);
                           if (!listener || !life.lock()) return;
                           if (filled)
                               listener->OnAdLoaded(placementId);
                           else
                               listener->OnAdFailedToLoad(placementId, LoadError::NoFill, error);
                       });
}

// Checks run in order: initialised, ready, screen free; the first that fails decides the error
// reported. The search for "eward" leaves out the first letter so that both "Reward" and "reward"
// match.
void show(const std::string& placementId, ShowListener* listener) {
    SdkState& s = perEngine<SdkState>();
    auto fail = [&](ShowError error, std::string message) {
        tell(listener, [placementId, error, message](ShowListener& l) {
            l.OnShowFailure(placementId, error, message);
        });
    };
    if (!s.initialized) return fail(ShowError::NotInitialized, "The package is not initialised");
    auto found = s.ready.find(placementId);
    if (found == s.ready.end()) return fail(ShowError::NotReady, "The placement is not ready");
    AdSimulation::FullScreenAd screen;
    screen.network = AdNetwork::Pylon;
    screen.format = placementId;
    // The package does not tell rewarded placements from others; the stand-in takes a
    // placement whose name mentions a reward for a rewarded one, as test placements are named.
    screen.rewarded = placementId.find("eward") != std::string::npos;
    std::weak_ptr<int> life = listener ? listener->lifeToken() : std::weak_ptr<int>();
    screen.onImpression = [listener, life, placementId] {
        if (listener && life.lock()) listener->OnShowStart(placementId);
    };
    screen.onClosed = [listener, life, placementId](bool watchedToEnd) {
        if (listener && life.lock())
            listener->OnShowComplete(placementId, watchedToEnd ? ShowCompletionState::Completed
                                                               : ShowCompletionState::Skipped);
    };
    if (!AdSimulation::present(std::move(screen)))
        return fail(ShowError::AlreadyShowing, "Another ad is on screen");
    // The entry is used up only once the overlay was accepted, so after AlreadyShowing the same
    // placement can be shown later without a new load. Erasing by iterator removes this one entry;
    // erasing by name would remove every load of the placement.
    s.ready.erase(found);
}

void loadBanner(const std::string& placementId, BannerLoadOptions options) {
    // These callbacks have no life token, so whatever they capture must stay alive until the load
    // has answered.
    if (!isInitialized() || placementId.empty()) {
        AdSimulation::after(0.0, [options = std::move(options), placementId] {
            if (options.errorCallback)
                options.errorCallback(placementId.empty() ? "The placement is empty"
                                                          : "The package is not initialised");
        });
        return;
    }
    AdSimulation::load(AdNetwork::Pylon,
                       [placementId, options = std::move(options)](bool filled, std::string error) {
                           if (!filled) {
                               if (options.errorCallback) options.errorCallback(error);
                               return;
                           }
                           // Showing does not remove this entry, unlike that of a full-screen ad:
                           // a banner can be hidden and shown again from one load.
                           perEngine<SdkState>().bannersLoaded.insert(placementId);
                           if (options.loadCallback) options.loadCallback();
                       });
}

void showBanner(const std::string& placementId) {
    SdkState& s = perEngine<SdkState>();
    // A placement that has not loaded is ignored without a report, and a banner already on screen
    // stays as it is.
    if (!s.bannersLoaded.count(placementId)) return;
    // The bar is made at the first show and then reused, so showing a second placement changes
    // only the recorded name.
    if (!s.bannerBar)
        s.bannerBar =
            AdSimulation::makeBannerBar(AdNetwork::Pylon, "Test banner · Pylon", {320.f, 50.f});
    if (s.bannerBar) s.bannerBar->setActive(true);
    s.bannerShown = placementId;
}

void hideBanner(bool destroy) {
    SdkState& s = perEngine<SdkState>();
    if (s.bannerBar) {
        s.bannerBar->setActive(false);
        if (destroy && Engine::exists()) gridlock::destroy(s.bannerBar.get());
    }
    // Outside the check above, so the loaded placements are forgotten even when no bar was ever
    // made; each then needs a new loadBanner.
    if (destroy) {
        s.bannerBar.reset();
        s.bannersLoaded.clear();
    }
    s.bannerShown.clear();
}

bool bannerShowing() {
    const SdkState& s = perEngine<SdkState>();
    return s.bannerBar && s.bannerBar->activeInHierarchy();
}

}  // namespace gridlock::pylon_ads
