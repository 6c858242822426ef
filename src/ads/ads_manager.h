#pragma once
// The ad orchestrator: one scene component that owns the three networks (AdMob with its
// consent SDK, Meta Audience Network, and network C, called Pylon here), runs the consent
// flow and the connectivity watch, and serves the game's two entry points by rotation:
// vantaintersetialcalling (an interstitial slot after a won level) and vantacallingreward (a
// rewarded ad whose completion is the reward). Every full-screen request shows the click
// blocker and checks five times, two seconds apart, for its ad; interstitial slots go on
// without one, rewarded requests give nothing. It also offers the banner operations and the
// banner cycle, and starts the task-server link's first exchange.
//
// Completions run on the main thread, at most once per request, and a completion whose
// request is over is never run for a later ad (see the Meta requests).
//
// [SECTION] index (ads_manager.cpp: life, entry points, consent, connectivity, app-open ad,
// cool-down, scenario state; ads_full_screen_admob.cpp, ads_full_screen_meta.cpp,
// ads_full_screen_pylon.cpp: the formats per network; ads_request_pattern.cpp: the wait loops;
// ads_banners.cpp: banners and the banner cycle)

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "ads/ad_request.h"
#include "platform/ads/ad_network.h"
#include "platform/ads/audience_network.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/pylon_ads.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/net/http_client.h"
#include "platform/net/reachability.h"
#include "platform/ui/button.h"
#include "platform/ui/graphic.h"
#include "platform/ui/signal.h"

class AdsManager : public gridlock::Component,
                   public gridlock::pylon_ads::InitializationListener,
                   public gridlock::pylon_ads::LoadListener,
                   public gridlock::pylon_ads::ShowListener {
  public:
    using Completion = std::function<void()>;

    // The first component created; it survives scene loads.
    static gridlock::Ref<AdsManager> instance;
    // Set when the connectivity watch finds the device offline; nothing reads it.
    static bool ispause;
    // The instance, or null with an error line (for callers of the entry points).
    static AdsManager* Instance();

    // Scene references.
    gridlock::Ref<gridlock::SceneObject> clickBlocker;
    gridlock::Ref<gridlock::SceneObject> NotInternetPopup;
    gridlock::Ref<gridlock::Button> _privacyButton;
    // Runs the win screen's bonus after the rewarded interstitial slot: a shower of `coins`
    // coins and `rewardRaise` more on the level's reward (the scene wires it to the coin
    // shower, so that advertising does not reach into the game's own code).
    std::function<void(int coins, int rewardRaise)> bonusShower;

    // Identifiers, read from the settings of the same names ("ads." + field) when created.
    std::string AppOpen_adUnitId_Admob, Banner_adUnitId_Admob, Big_Banner_adUnitId_Admob,
        Intersttial_adUnitId, RewardedIntersttial_adUnitId, Rewarded_adUnitId_Admob;
    std::string bannerPlacementID_Meta, BigBannerPlacementID_Meta, InterstitialPlacementId_Meta,
        rewardedPlacementId_Meta;
    std::string _gameId;
    bool _testMode = false;
    std::string Banner_adUnitId_Pylon, Interstitial_adUnitIdPylon, Rewarded_adUnitIdPylon;

    // Run-time state.
    bool AdsInitialized = false;
    gridlock::Connectivity networkReachability = gridlock::Connectivity::NotReachable;
    float elapsedTime = 0.f;
    std::int32_t adCheckAmount = 0;
    std::int32_t adCheckAmount_Inter = 0;
    std::int32_t adCheckAmount_RewardedInter = 0;
    bool adBool = true;
    float m_CurrentTime = 0.f;
    gridlock::Signal<> OnAdWatched;
    std::shared_ptr<gridlock::mobile_ads::AppOpenAd> appOpenAd;

    // Full-screen formats.
    std::vector<std::shared_ptr<gridlock::mobile_ads::InterstitialAd>> interstitialAdlList;
    std::shared_ptr<gridlock::mobile_ads::RewardedInterstitialAd> RewardedinterstitialAd;
    std::vector<std::shared_ptr<gridlock::mobile_ads::RewardedAd>> rewardedAdList;
    std::shared_ptr<gridlock::audience_network::InterstitialAd> interstitialAd_Meta;
    bool isIntersttialLoaded_Meta = false;
    std::shared_ptr<gridlock::audience_network::RewardedVideoAd> rewardedVideoAd_Meta;
    bool isRewardedLoaded_Meta = false;
    bool isInterstitialReadyPylon = false;
    bool isRewardedReadyPylon = false;
    AdRequestPtr OnCompletePylonInter;
    AdRequestPtr OnCompletePylon;

    // Banners.
    std::unique_ptr<gridlock::mobile_ads::BannerView> _bannerView;
    gridlock::Ref<gridlock::SceneObject> m_banner;
    std::unique_ptr<gridlock::mobile_ads::BannerView> Big_bannerView_Admob;
    gridlock::Ref<gridlock::SceneObject> m_Bigbanner;
    std::shared_ptr<gridlock::audience_network::AdView> adView;
    std::shared_ptr<gridlock::audience_network::AdView> BigBanner;

    ~AdsManager() override;

    // --- Entry points ---
    void vantaintersetialcalling(Completion onComplete);
    void vantacallingreward(Completion onComplete);

    // --- Consent, start-up, app-open ad ---
    void Initialize_Admob();
    void ShowPrivacyOptionsForm();
    void InititializePylonAds();
    void SubscribeAppOpens();
    void LoadAppOpenAd();
    void ShowAppOpenAd();

    // --- Requests (request -> wait loop -> show or give up) ---
    void RequestInterstitial(Completion onComplete);
    void RequestRewardedInterstitial(Completion onComplete);
    void RequestRewardedVideo(Completion onComplete);
    void RequestInterstitial_Meta(Completion onComplete);
    void RequesrRewardedVideo_Meta(Completion onComplete);
    void RequestInterstitial_Pylon(Completion onComplete);
    void RequestRewardedVideo_Pylon(Completion onComplete);

    // --- Loaders and showers ---
    void LoadInterstitialAd();
    void ShowInterstitialAd(AdRequestPtr onComplete);
    void LoadRewardedInterstitialAd();
    void ShowRewardedInterstitialAd(AdRequestPtr onComplete);
    void LoadRewardedAd();
    void ShowRewardedAd(AdRequestPtr onComplete);
    void LoadInterstitial_Meta(AdRequestPtr onComplete);
    void ShowInterstitial_Meta();
    void LoadRewardedVideo_Meta(AdRequestPtr onComplete);
    void ShowRewardedVideo_Meta();
    void LoadInterstitial_Pylon();
    void ShowInterstitial_pylon(AdRequestPtr onComplete);
    void LoadRewardedPylon();
    void ShowRewarded_Pylon(AdRequestPtr onComplete);

    // --- Network C's listeners ---
    void OnInitializationComplete() override;
    void OnInitializationFailed(gridlock::pylon_ads::InitializationError error,
                                const std::string& message) override;
    void OnShowFailure(const std::string& placementId, gridlock::pylon_ads::ShowError error,
                       const std::string& message) override;
    void OnShowStart(const std::string& placementId) override;
    void OnShowClick(const std::string& placementId) override;
    void OnShowComplete(const std::string& placementId,
                        gridlock::pylon_ads::ShowCompletionState state) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, gridlock::pylon_ads::LoadError error,
                          const std::string& message) override;

    // --- Banners ---
    void CreateBannerView();
    void LoadBanner();
    void HideBanner();
    void CreateBigBannerView();
    void LoadBigBanner();
    void HideBigBanner();
    void LoadBanner_Meta();
    void HideBanner_Meta();
    void LoadBigBanner_Meta();
    void ShowBigBanner_Meta();
    void HideBigBanner_Meta();
    void LoadBannner_Pylon();
    void HideBannerAd_Pylon();
    // The banner cycle, for the caller to run (startRoutine(ads->waiting())).
    gridlock::Routine waiting();

    // --- For the scenario state and tests ---
    const AdCounts& Counts(gridlock::AdNetwork network, AdFormat format) const;
    bool ClickBlockerUp() const;
    nlohmann::json StateJson() const;

  protected:
    void onCreated() override;
    void onFirstFrame() override;
    void onDestroyed() override;

  private:
    enum class TimeBase { WallClock, GameTime };
    // How a request's wait loop gives up.
    enum class GiveUp { Complete, CompleteWithBlocker, NoReward };
    struct Wait {
        AdRequestPtr request;
        std::function<bool()> ready;
        std::function<void()> show;
        std::int32_t* counter = nullptr;
        TimeBase timeBase = TimeBase::WallClock;
        GiveUp giveUp = GiveUp::Complete;
    };

    // The request pattern once the ad is asked for: the click blocker, a fresh retry count, and
    // the request's wait loop (one routine per request).
    void StartWaiting(Wait wait);
    gridlock::Routine WaitLoop(Wait wait);
    void ShowClickBlocker();
    void HideClickBlocker();
    // A new request, counted.
    AdRequestPtr NewRequest(gridlock::AdNetwork network, AdFormat format, Completion onComplete);
    // Runs the request's completion once, counting it.
    void Complete(const AdRequestPtr& request);
    AdCounts& CountsOf(gridlock::AdNetwork network, AdFormat format);
    // Reads the device's reachability; `keep` stores it in networkReachability.
    bool Reachable(bool keep = true);

    gridlock::Routine ConnectivityWatch();
    void ShowNotInternetPopup();
    gridlock::Routine RewardCoolDown();
    void OnAdMobReward(const AdRequestPtr& request);

    gridlock::Routine BannerCanvasTransfer();
    gridlock::Routine BannerRemoval();
    gridlock::Routine SecondAdmobPhase();
    gridlock::Routine MetaPhase(double delaySeconds);

    void ReadIdentifiers();

    // The Meta ads' completions: bound when an ad is loaded, held by that ad's callbacks.
    std::shared_ptr<AdRequestPtr> metaInterstitialCompletion_;
    std::shared_ptr<AdRequestPtr> metaRewardedCompletion_;

    std::array<std::array<AdCounts, kAdFormatCount>, gridlock::kAdNetworkCount> counts_{};
    std::unique_ptr<gridlock::HttpClient> probe_;
    int sceneListener_ = 0;
};
