// Meta Audience Network's full-screen formats: the interstitial and the rewarded video. Each
// request that finds no ad loaded makes a new ad (an earlier one is dropped) and binds its
// completion to it: the interstitial's runs when the ad closes, the rewarded video's (the
// reward) when the ad logs its impression.
//
// A completion is bound to the ad its request loaded. When that request has given up and a
// later request shows the ad, the ad runs the later request's completion instead: the earlier
// one is over (its slot went on without an ad, or its reward was refused), and running it
// again would continue or reward something the player is no longer looking at.

#include "ads/ads_manager.h"

#include "platform/core/log.h"

using gridlock::AdNetwork;
namespace Log = gridlock::Log;
namespace audience = gridlock::audience_network;

namespace {

// The completion bound to a Meta ad, taken over by `showing` when its own request is over.
void HandOver(const std::shared_ptr<AdRequestPtr>& bound, const AdRequestPtr& showing) {
    if (bound && (!*bound || (*bound)->ended())) *bound = showing;
}

}  // namespace

void AdsManager::RequestInterstitial_Meta(Completion onComplete) {
    AdRequestPtr request =
        NewRequest(AdNetwork::Meta, AdFormat::Interstitial, std::move(onComplete));
    if (!Reachable()) return;
    if (!isIntersttialLoaded_Meta) LoadInterstitial_Meta(request);
    StartWaiting({request, [this] { return isIntersttialLoaded_Meta; },
                  [this, request] {
                      HandOver(metaInterstitialCompletion_, request);
                      ShowInterstitial_Meta();
                  },
                  &adCheckAmount_Inter, TimeBase::WallClock, GiveUp::Complete});
}

void AdsManager::RequesrRewardedVideo_Meta(Completion onComplete) {
    AdRequestPtr request = NewRequest(AdNetwork::Meta, AdFormat::Rewarded, std::move(onComplete));
    if (!Reachable(false)) return;
    if (!isRewardedLoaded_Meta) LoadRewardedVideo_Meta(request);
    StartWaiting({request, [this] { return isRewardedLoaded_Meta; },
                  [this, request] {
                      HandOver(metaRewardedCompletion_, request);
                      ShowRewardedVideo_Meta();
                  },
                  &adCheckAmount, TimeBase::GameTime, GiveUp::NoReward});
}

void AdsManager::LoadInterstitial_Meta(AdRequestPtr onComplete) {
    interstitialAd_Meta = std::make_shared<audience::InterstitialAd>(InterstitialPlacementId_Meta);
    interstitialAd_Meta->registerWith(object());
    auto bound = std::make_shared<AdRequestPtr>(std::move(onComplete));
    metaInterstitialCompletion_ = bound;
    gridlock::Ref<AdsManager> self(this);
    audience::InterstitialAd& ad = *interstitialAd_Meta;
    ad.didLoad = [self] {
        Log::info("Interstitial ad loaded.");
        if (!self) return;
        self->isIntersttialLoaded_Meta = true;
        self->CountsOf(AdNetwork::Meta, AdFormat::Interstitial).loads++;
    };
    ad.didFailWithError = [](const std::string& error) {
        Log::info("Interstitial ad failed to load with error: " + error);
    };
    ad.willLogImpression = [] { Log::info("Interstitial ad logged impression."); };
    ad.didClick = [] { Log::info("Interstitial ad clicked."); };
    ad.activityDestroyed = [self] {
        if (!self) return;
        if (self->interstitialAd_Meta) self->interstitialAd_Meta->dispose();
        self->interstitialAd_Meta.reset();
    };
    ad.didClose = [self, bound] {
        Log::info("Interstitial ad did close.");
        if (!self) return;
        if (self->interstitialAd_Meta) self->interstitialAd_Meta->dispose();
        self->interstitialAd_Meta.reset();
        self->Complete(*bound);
    };
    ad.loadAd();
}

void AdsManager::ShowInterstitial_Meta() {
    if (!isIntersttialLoaded_Meta) {
        Log::info("Interstitial Ad not loaded!");
        return;
    }
    // The ad may have gone since it loaded (its activity was destroyed).
    if (interstitialAd_Meta && interstitialAd_Meta->show())
        CountsOf(AdNetwork::Meta, AdFormat::Interstitial).shows++;
    isIntersttialLoaded_Meta = false;
}

void AdsManager::LoadRewardedVideo_Meta(AdRequestPtr onComplete) {
    rewardedVideoAd_Meta = std::make_shared<audience::RewardedVideoAd>(rewardedPlacementId_Meta);
    rewardedVideoAd_Meta->registerWith(object());
    auto bound = std::make_shared<AdRequestPtr>(std::move(onComplete));
    metaRewardedCompletion_ = bound;
    gridlock::Ref<AdsManager> self(this);
    audience::RewardedVideoAd& ad = *rewardedVideoAd_Meta;
    ad.didLoad = [self] {
        Log::info("RewardedVideo ad loaded.");
        if (!self) return;
        self->isRewardedLoaded_Meta = true;
        self->CountsOf(AdNetwork::Meta, AdFormat::Rewarded).loads++;
    };
    ad.didFailWithError = [](const std::string& error) {
        Log::info("RewardedVideo ad failed to load with error: " + error);
    };
    ad.willLogImpression = [self, bound] {
        Log::info("RewardedVideo ad logged impression.");
        if (self) self->Complete(*bound);
    };
    ad.didClick = [] { Log::info("RewardedVideo ad clicked."); };
    // The field keeps the disposed ad: the next request finds it not loaded and makes another.
    ad.didClose = [self] {
        Log::info("Rewarded video ad did close.");
        if (self && self->rewardedVideoAd_Meta) self->rewardedVideoAd_Meta->dispose();
    };
    ad.loadAd();
}

void AdsManager::ShowRewardedVideo_Meta() {
    if (!isRewardedLoaded_Meta) {
        Log::info("Ad not loaded. Click load to request an ad.");
        return;
    }
    if (rewardedVideoAd_Meta && rewardedVideoAd_Meta->show())
        CountsOf(AdNetwork::Meta, AdFormat::Rewarded).shows++;
    isRewardedLoaded_Meta = false;
}
