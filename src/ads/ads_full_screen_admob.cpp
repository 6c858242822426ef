// AdMob's full-screen formats: the interstitial, the rewarded interstitial and the rewarded
// ad. Loaded ads wait in lists (the last one is shown first); a load starts only when none
// waits. Load and show failures are not handled: the request's wait loop runs out.

#include "ads/ads_manager.h"

using gridlock::AdNetwork;
namespace mobile_ads = gridlock::mobile_ads;

// Makes the request, starts a load if no ad is in stock, and hands StartWaiting() a readiness test
// and a show step. The show step holds the same request, so the ad that is shown completes this
// request and no other. The two methods below follow the same plan.
void AdsManager::RequestInterstitial(Completion onComplete) {
    AdRequestPtr request =
        NewRequest(AdNetwork::AdMob, AdFormat::Interstitial, std::move(onComplete));
    // Without a network the request has been made, but neither a load nor a wait loop is started
    // for it here.
    if (!Reachable()) return;
    if (interstitialAdlList.empty()) LoadInterstitialAd();
    StartWaiting({request, [this] { return !interstitialAdlList.empty(); },
                  [this, request] { ShowInterstitialAd(request); }, &adCheckAmount_Inter,
                  TimeBase::WallClock, GiveUp::CompleteWithBlocker});
}

void AdsManager::RequestRewardedInterstitial(Completion onComplete) {
    AdRequestPtr request =
        NewRequest(AdNetwork::AdMob, AdFormat::RewardedInterstitial, std::move(onComplete));
    if (!Reachable()) return;
    // This format keeps a single ad instead of a list, so the pointer itself tells whether one is
    // in stock.
    if (!RewardedinterstitialAd) LoadRewardedInterstitialAd();
    StartWaiting({request, [this] { return static_cast<bool>(RewardedinterstitialAd); },
                  [this, request] { ShowRewardedInterstitialAd(request); },
                  &adCheckAmount_RewardedInter, TimeBase::WallClock, GiveUp::Complete});
}

void AdsManager::RequestRewardedVideo(Completion onComplete) {
    AdRequestPtr request = NewRequest(AdNetwork::AdMob, AdFormat::Rewarded, std::move(onComplete));
    if (!Reachable()) return;
    if (rewardedAdList.empty()) LoadRewardedAd();
    StartWaiting({request, [this] { return !rewardedAdList.empty(); },
                  [this, request] { ShowRewardedAd(request); }, &adCheckAmount, TimeBase::WallClock,
                  GiveUp::NoReward});
}

void AdsManager::LoadInterstitialAd() {
    // The list is filled only when a load answers, so two calls before the first answer start two
    // loads, and both ads are then kept.
    if (!Reachable() || !interstitialAdlList.empty()) return;
    // The answer can come after the manager is gone, so the callback holds a Ref and tests it
    // before touching any member.
    gridlock::Ref<AdsManager> self(this);
    mobile_ads::InterstitialAd::load(
        Intersttial_adUnitId, {},
        [self](std::shared_ptr<mobile_ads::InterstitialAd> ad,
               std::optional<mobile_ads::AdError> error) {
            // A failed load leaves the list empty and is not counted; no new load is started from
            // here.
            if (!self || !ad || error) return;
            self->interstitialAdlList.push_back(std::move(ad));
            self->CountsOf(AdNetwork::AdMob, AdFormat::Interstitial).loads++;
        });
}

void AdsManager::ShowInterstitialAd(AdRequestPtr onComplete) {
    if (interstitialAdlList.empty() || !interstitialAdlList.back()->canShowAd()) return;
    // Shares ownership, so the ad outlives its removal from the list until this method is done
    // with it.
    std::shared_ptr<mobile_ads::InterstitialAd> ad = interstitialAdlList.back();
    gridlock::Ref<AdsManager> self(this);
    // Added before show(), so the closing can't come before there is a handler. An interstitial
    // gives no reward, and its closing is what completes the request.
    ad->onAdFullScreenContentClosed().add([self, onComplete] {
        if (self) self->Complete(onComplete);
    });
    ad->show();
    interstitialAdlList.pop_back();
    CountsOf(AdNetwork::AdMob, AdFormat::Interstitial).shows++;
}

void AdsManager::LoadRewardedInterstitialAd() {
    if (!Reachable() || RewardedinterstitialAd) return;
    gridlock::Ref<AdsManager> self(this);
    mobile_ads::RewardedInterstitialAd::load(
        RewardedIntersttial_adUnitId, {},
        [self](std::shared_ptr<mobile_ads::RewardedInterstitialAd> ad,
               std::optional<mobile_ads::AdError> error) {
            if (!self || !ad || error) return;
            // With one slot, an ad that arrives later replaces the one already waiting.
            self->RewardedinterstitialAd = std::move(ad);
            self->CountsOf(AdNetwork::AdMob, AdFormat::RewardedInterstitial).loads++;
        });
}

void AdsManager::ShowRewardedInterstitialAd(AdRequestPtr onComplete) {
    if (!RewardedinterstitialAd || !RewardedinterstitialAd->canShowAd()) return;
    gridlock::Ref<AdsManager> self(this);
    // The completion hangs on the reward, not on the closing: a player who leaves before earning
    // it does not complete the request through this callback.
    RewardedinterstitialAd->show([self, onComplete](mobile_ads::Reward) {
        if (self) self->Complete(onComplete);
    });
    // Emptied as soon as it is shown, so that no second request can show the same ad and the next
    // request starts a new load.
    RewardedinterstitialAd.reset();
    CountsOf(AdNetwork::AdMob, AdFormat::RewardedInterstitial).shows++;
}

void AdsManager::LoadRewardedAd() {
    if (!Reachable() || !rewardedAdList.empty()) return;
    gridlock::Ref<AdsManager> self(this);
    mobile_ads::RewardedAd::load(Rewarded_adUnitId_Admob, {},
                                 [self](std::shared_ptr<mobile_ads::RewardedAd> ad,
                                        std::optional<mobile_ads::AdError> error) {
                                     if (!self || !ad || error) return;
                                     self->rewardedAdList.push_back(std::move(ad));
                                     self->CountsOf(AdNetwork::AdMob, AdFormat::Rewarded).loads++;
                                 });
}

// Takes the newest ad, as ShowInterstitialAd() does, but the reward goes through OnAdMobReward()
// instead of straight to Complete().
void AdsManager::ShowRewardedAd(AdRequestPtr onComplete) {
    if (rewardedAdList.empty() || !rewardedAdList.back()->canShowAd()) return;
    std::shared_ptr<mobile_ads::RewardedAd> ad = rewardedAdList.back();
    gridlock::Ref<AdsManager> self(this);
    // Whether the request is complete is read when the reward arrives, not when the ad is shown,
    // so a completion that ran in between is noticed.
    ad->show([self, onComplete](mobile_ads::Reward) {
        // A second reward for the same request is not a second reward.
        if (self && !onComplete->completed()) self->OnAdMobReward(onComplete);
    });
    rewardedAdList.pop_back();
    // Counted once show() has been called; nothing here takes it back if the ad then fails to
    // appear.
    CountsOf(AdNetwork::AdMob, AdFormat::Rewarded).shows++;
}
