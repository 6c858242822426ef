// The orchestrator's life (creation, first frame, end), its two entry points and their
// rotations, the consent flow, the connectivity watch, the app-open ad, the reward cool-down,
// and what the scenario state shows of it.

#include "ads/ads_manager.h"

#include <nlohmann/json.hpp>

#include "platform/ads/ad_simulation.h"
#include "platform/ads/consent.h"
#include "platform/core/engine.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/io/preference_store.h"
#include "platform/io/settings.h"
#include "platform/render/application.h"
#include "tasks/database_script.h"

using gridlock::AdNetwork;
using gridlock::Connectivity;
namespace Log = gridlock::Log;
using gridlock::Preferences;
using gridlock::Routine;

// Turns two calls from the game into ad requests and keeps the background work around them
// running. Creation reads the identifiers and starts consent and Pylon; the first frame starts the
// mobile ads SDK, the scene-change listener and the connectivity routine. The entry points choose
// a network from an index saved in the preferences and hand the completion on to that network's
// request method. Those methods come back here through NewRequest, Reachable and Complete, so the
// counts that StateJson reports are kept in one table. SDK callbacks that touch the component hold
// a Ref and test it, since they may arrive after it has gone.
gridlock::Ref<AdsManager> AdsManager::instance;
bool AdsManager::ispause = false;

namespace {

constexpr float kConnectivityCheckSeconds = 1.f;
constexpr double kProbeWaitSeconds = 8.0;
// Ten minutes, added up frame by frame in RewardCoolDown.
constexpr float kCoolDownSeconds = 600.f;
constexpr int kInterstitialBonusCoins = 40;
constexpr int kInterstitialBonusReward = 10;

}  // namespace

AdsManager::~AdsManager() = default;

AdsManager* AdsManager::Instance() {
    AdsManager* ads = instance.get();
    if (!ads) Log::error("[Ads]: There is no AdsManager in the scene: no ad is requested");
    return ads;
}

// ---------------------------------------------------------------------------------------
// Life

void AdsManager::ReadIdentifiers() {
    using gridlock::Settings;
    AppOpen_adUnitId_Admob = Settings::getString("ads.AppOpen_adUnitId_Admob");
    Banner_adUnitId_Admob = Settings::getString("ads.Banner_adUnitId_Admob");
    Big_Banner_adUnitId_Admob = Settings::getString("ads.Big_Banner_adUnitId_Admob");
    Intersttial_adUnitId = Settings::getString("ads.Intersttial_adUnitId");
    RewardedIntersttial_adUnitId = Settings::getString("ads.RewardedIntersttial_adUnitId");
    Rewarded_adUnitId_Admob = Settings::getString("ads.Rewarded_adUnitId_Admob");
    bannerPlacementID_Meta = Settings::getString("ads.bannerPlacementID_Meta");
    BigBannerPlacementID_Meta = Settings::getString("ads.BigBannerPlacementID_Meta");
    InterstitialPlacementId_Meta = Settings::getString("ads.InterstitialPlacementId_Meta");
    rewardedPlacementId_Meta = Settings::getString("ads.rewardedPlacementId_Meta");
    _gameId = Settings::getString("ads._gameId");
    _testMode = Settings::getBool("ads._testMode");
    Banner_adUnitId_Pylon = Settings::getString("ads.Banner_adUnitId_Pylon");
    Interstitial_adUnitIdPylon = Settings::getString("ads.Interstitial_adUnitIdPylon");
    Rewarded_adUnitIdPylon = Settings::getString("ads.Rewarded_adUnitIdPylon");
    // The simulated networks check their settings now, so that a fault shows at start.
    for (int i = 0; i < gridlock::kAdNetworkCount; ++i)
        (void)gridlock::AdSimulation::behaviour(static_cast<AdNetwork>(i));
}

void AdsManager::onCreated() {
    // Has to come first: InititializePylonAds below passes on _gameId and _testMode, which are
    // still empty and false until this has run.
    ReadIdentifiers();
    // The first component claims the static and is kept across scene loads; one created while it
    // lives leaves both as they are.
    if (!instance) {
        instance = this;
        gridlock::Engine::current().keepAcrossLoads(object());
    }
    gridlock::Application::setSleepTimeout(gridlock::Application::kNeverSleep);
    Initialize_Admob();
    gridlock::audience_network::initialize();
    InititializePylonAds();
}

void AdsManager::InititializePylonAds() {
    // The second test makes a repeated call harmless: once the package is initialized, nothing is
    // sent to it again.
    if (gridlock::pylon_ads::isSupported() && !gridlock::pylon_ads::isInitialized())
        gridlock::pylon_ads::initialize(_gameId, _testMode, this);
}

void AdsManager::onFirstFrame() {
    gridlock::Ref<AdsManager> self(this);
    // The app-open ad is requested from inside the callback, so its load is not asked for before
    // the SDK has reported back. AdsInitialized stays false until then.
    gridlock::mobile_ads::initialize([self] {
        if (!self) return;
        self->LoadAppOpenAd();
        self->AdsInitialized = true;
    });
    SubscribeAppOpens();
    startRoutine(ConnectivityWatch());
    if (DatabaseScript* link = DatabaseScript::instance.get())
        link->CallGetInititalDataFunction();
    else
        Log::error("[Ads]: There is no task-server link in the scene: no first exchange");
    if (gridlock::Settings::getBool("ads.bannerCycle")) startRoutine(waiting());
}

void AdsManager::onDestroyed() {
    // The engine may already be gone at shutdown, and current() is then not asked for. Zero means
    // "not subscribed", the same value SubscribeAppOpens tests.
    if (sceneListener_ && gridlock::Engine::exists())
        gridlock::Engine::current().removeSceneChangedListener(sceneListener_);
    sceneListener_ = 0;
    // Only the component that holds the static clears it, so the end of a second one does not take
    // the instance away from the first.
    if (instance.get() == this) instance.reset();
}

// ---------------------------------------------------------------------------------------
// Entry points

void AdsManager::vantaintersetialcalling(Completion onComplete) {
    // The saved index says which slot is due, and the rotation goes on across sessions. From a
    // fresh store: 0 asks AdMob and saves 1, then Meta saves 2, Pylon saves 3, and the rewarded
    // interstitial saves 0 again. The index moves on with the request, whether or not an ad is
    // shown.
    const int p = Preferences::getInt("intersetial", 0);
    int next = p + 1;
    switch (p) {
        case 0:
            RequestInterstitial(std::move(onComplete));
            break;
        case 1:
            RequestInterstitial_Meta(std::move(onComplete));
            break;
        case 2:
            RequestInterstitial_Pylon(std::move(onComplete));
            break;
        case 3:
            RequestRewardedInterstitial(std::move(onComplete));
            // The bonus of 40 coins and 10 more reward is run as soon as the slot is requested; it
            // does not wait for the ad. The scene may leave bonusShower unset, and calling an
            // empty std::function would throw.
            if (bonusShower) bonusShower(kInterstitialBonusCoins, kInterstitialBonusReward);
            next = 0;
            break;
        default:
            // An index outside 0 to 3 has no network, so the completion runs at once and the
            // caller can go on without an ad.
            if (onComplete) onComplete();
            break;
    }
    Preferences::setInt("intersetial", next);
}

// Works like the interstitial rotation but with three slots under its own key, so the two advance
// independently: 0 is AdMob, 1 is Meta, 2 is Pylon and wraps to 0.
void AdsManager::vantacallingreward(Completion onComplete) {
    const int p = Preferences::getInt("Reward", 0);
    int next = p + 1;
    switch (p) {
        case 0:
            RequestRewardedVideo(std::move(onComplete));
            break;
        case 1:
            RequesrRewardedVideo_Meta(std::move(onComplete));
            break;
        case 2:
            RequestRewardedVideo_Pylon(std::move(onComplete));
            next = 0;
            break;
        default:
            if (onComplete) onComplete();
            break;
    }
    Preferences::setInt("Reward", next);
}

// ---------------------------------------------------------------------------------------
// Consent

void AdsManager::Initialize_Admob() {
    gridlock::consent::RequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    // The steps are chained through callbacks: the form is asked for only once the update has
    // succeeded. These lambdas capture nothing, so they do not depend on the component still being
    // there.
    gridlock::consent::update(parameters, [](std::optional<gridlock::consent::FormError> error) {
        if (error) return;  // an update error ends the flow silently
        gridlock::consent::loadAndShowConsentFormIfRequired(
            [](std::optional<gridlock::consent::FormError> formError) {
                // The answer gates no request; it is asked for as the SDK expects.
                if (!formError) (void)gridlock::consent::canRequestAds();
            });
    });
    if (_privacyButton) {
        gridlock::Ref<AdsManager> self(this);
        _privacyButton->onClick().add([self] {
            if (self) self->ShowPrivacyOptionsForm();
        });
        // Whether a form is available now, before the update has answered.
        _privacyButton->setInteractable(gridlock::consent::isConsentFormAvailable());
    }
}

void AdsManager::ShowPrivacyOptionsForm() {
    gridlock::consent::loadAndShowConsentFormIfRequired(
        [](std::optional<gridlock::consent::FormError>) {});
}

// ---------------------------------------------------------------------------------------
// Connectivity watch

bool AdsManager::Reachable(bool keep) {
    // The return value is always the fresh reading; `keep` decides only whether it is stored as
    // well. The Meta and Pylon rewarded requests pass false and so leave networkReachability as it
    // was.
    const Connectivity now = gridlock::Reachability::current();
    if (keep) networkReachability = now;
    return now != Connectivity::NotReachable;
}

// Called when the device reports no network and when the probe brings no answer. If both happen in
// one pass, the second call changes nothing more.
void AdsManager::ShowNotInternetPopup() {
    if (NotInternetPopup) NotInternetPopup->setActive(true);
    ispause = true;
}

// One pass a little over nine seconds, for the component's whole life (each pass is what the
// watch's fresh routine would do).
Routine AdsManager::ConnectivityWatch() {
    while (true) {
        // Adds up frame times until one second is reached. With frames of 0.4 s it takes three,
        // ending at 1.2; the reset below drops the extra 0.2 instead of carrying it over.
        while (elapsedTime < kConnectivityCheckSeconds) {
            elapsedTime += gridlock::Time::deltaTime();
            co_await gridlock::nextFrame();
        }
        elapsedTime = 0.f;
        if (!Reachable()) ShowNotInternetPopup();

        const std::string probeAddress = gridlock::Settings::getString("ads.probeAddress");
        if (probeAddress.empty()) {
            // With no address to probe, the pass still waits the eight seconds, so the device
            // check above keeps the same pace either way.
            co_await gridlock::WaitRealSeconds(kProbeWaitSeconds);
            continue;
        }
        if (!probe_) probe_ = std::make_unique<gridlock::HttpClient>();
        // Shared with the callback, so an answer has a valid place to go even if this routine has
        // ended. An empty optional means that nothing has come back yet.
        auto answer = std::make_shared<std::optional<gridlock::HttpResponse>>();
        const gridlock::HttpClient::RequestId id = probe_->get(
            probeAddress, [answer](const gridlock::HttpResponse& response) { *answer = response; });
        // The full time is waited even when the answer comes early; the result is judged only
        // afterwards.
        co_await gridlock::WaitRealSeconds(kProbeWaitSeconds);
        // Drops an unanswered probe before the next pass sends its own. The answer stays empty, so
        // the test below counts it as offline.
        if (!answer->has_value()) probe_->cancel(id);
        // An answer with an HTTP error status still came over the network.
        if (!answer->has_value() ||
            (*answer)->outcome == gridlock::HttpResponse::Outcome::NetworkError)
            ShowNotInternetPopup();
    }
}

// ---------------------------------------------------------------------------------------
// App-open ad

void AdsManager::SubscribeAppOpens() {
    // Keeps a repeated call from adding a second listener, which would try to show the ad twice
    // per scene change.
    if (sceneListener_) return;
    gridlock::Ref<AdsManager> self(this);
    sceneListener_ = gridlock::Engine::current().addSceneChangedListener([self] {
        if (self) self->ShowAppOpenAd();
    });
}

void AdsManager::LoadAppOpenAd() {
    // One app-open ad is held at a time: while it is there, a call neither loads nor counts a
    // request. A failed load leaves the field null, so a later call can try again.
    if (appOpenAd) return;
    CountsOf(AdNetwork::AdMob, AdFormat::AppOpen).requests++;
    gridlock::Ref<AdsManager> self(this);
    gridlock::mobile_ads::AppOpenAd::load(
        AppOpen_adUnitId_Admob, {},
        [self](std::shared_ptr<gridlock::mobile_ads::AppOpenAd> ad,
               std::optional<gridlock::mobile_ads::AdError> error) {
            if (!self || !ad || error) return;
            self->appOpenAd = std::move(ad);
            self->CountsOf(AdNetwork::AdMob, AdFormat::AppOpen).loads++;
        });
}

void AdsManager::ShowAppOpenAd() {
    // Runs on scene changes, which can come before the load has answered; the call then does
    // nothing.
    if (!appOpenAd || !appOpenAd->canShowAd()) return;
    appOpenAd->show();
    CountsOf(AdNetwork::AdMob, AdFormat::AppOpen).shows++;
}

// ---------------------------------------------------------------------------------------
// Reward cool-down

void AdsManager::OnAdMobReward(const AdRequestPtr& request) {
    Complete(request);
    // Set before the signal, so that listeners reading adBool see the new value. OnAdWatched fires
    // again when the cool-down ends, and adBool tells the two apart: false at the start, true at
    // the end.
    adBool = false;
    OnAdWatched.invoke();
    startRoutine(RewardCoolDown());
}

Routine AdsManager::RewardCoolDown() {
    while (m_CurrentTime < kCoolDownSeconds) {
        m_CurrentTime += gridlock::Time::deltaTime();
        co_await gridlock::nextFrame();
    }
    // The timer is a member and outlives this routine; left at 600, it would make the next
    // cool-down end at once.
    m_CurrentTime = 0.f;
    adBool = true;
    OnAdWatched.invoke();
    co_await gridlock::nextFrame();
}

// ---------------------------------------------------------------------------------------
// Counts and the scenario state

AdCounts& AdsManager::CountsOf(AdNetwork network, AdFormat format) {
    // The enum values are the indices, unchecked, so they must run from 0 and stay below
    // kAdNetworkCount and kAdFormatCount.
    return counts_[static_cast<std::size_t>(network)][static_cast<std::size_t>(format)];
}

const AdCounts& AdsManager::Counts(AdNetwork network, AdFormat format) const {
    return counts_[static_cast<std::size_t>(network)][static_cast<std::size_t>(format)];
}

AdRequestPtr AdsManager::NewRequest(AdNetwork network, AdFormat format, Completion onComplete) {
    // Counted on creation. The Meta and Pylon requests call this before they test reachability, so
    // requests made offline are in the number too.
    CountsOf(network, format).requests++;
    return std::make_shared<AdRequest>(network, format, std::move(onComplete));
}

void AdsManager::Complete(const AdRequestPtr& request) {
    // The count rises only when the request reports that this call completed it, so a repeat adds
    // nothing. Null is accepted: the Pylon fields are null until their first show.
    if (request && request->Complete())
        CountsOf(request->network(), request->format()).completions++;
}

bool AdsManager::ClickBlockerUp() const {
    return clickBlocker && clickBlocker->activeSelf();
}

nlohmann::json AdsManager::StateJson() const {
    nlohmann::json state;
    // Builds one network's entry from the formats it is given, so a format left out of the list
    // does not appear in the state at all.
    const auto formats = [this](AdNetwork network, std::initializer_list<AdFormat> list) {
        nlohmann::json entry;
        for (AdFormat format : list) {
            const AdCounts& c = Counts(network, format);
            entry[AdFormatKey(format)] = {{"requests", c.requests},
                                          {"loads", c.loads},
                                          {"shows", c.shows},
                                          {"completions", c.completions},
                                          {"giveUps", c.giveUps}};
        }
        return entry;
    };
    nlohmann::json admob =
        formats(AdNetwork::AdMob, {AdFormat::Interstitial, AdFormat::RewardedInterstitial,
                                   AdFormat::Rewarded, AdFormat::AppOpen});
    // True when either the small or the big banner is showing; a banner not yet created counts as
    // not showing.
    admob["banner"] = (_bannerView && _bannerView->isShowing()) ||
                      (Big_bannerView_Admob && Big_bannerView_Admob->isShowing());
    nlohmann::json meta = formats(AdNetwork::Meta, {AdFormat::Interstitial, AdFormat::Rewarded});
    meta["banner"] = (adView && adView->isShowing()) || (BigBanner && BigBanner->isShowing());
    nlohmann::json pylon = formats(AdNetwork::Pylon, {AdFormat::Interstitial, AdFormat::Rewarded});
    // The package is asked directly, as the component holds no banner object for Pylon.
    pylon["banner"] = gridlock::pylon_ads::bannerShowing();
    state["admob"] = admob;
    state["meta"] = meta;
    state["pylon"] = pylon;
    state["clickBlocker"] = ClickBlockerUp();
    state["fullScreenAd"] = gridlock::AdSimulation::fullScreenShowing();
    state["notInternetPopup"] = NotInternetPopup && NotInternetPopup->activeSelf();
    return state;
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] {
    // Statics outlive the engine. Without this, a new engine in the same process would start with
    // ispause still set by the last one.
    AdsManager::instance.reset();
    AdsManager::ispause = false;
});
}  // namespace
