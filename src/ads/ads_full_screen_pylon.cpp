// Network C's full-screen formats (Pylon): placements loaded and shown through the package,
// with this component as its load and show listener. A request's completion is bound when its
// ad is shown, and runs when the package reports the show complete: for the interstitial in
// any state, for the rewarded ad only when it was watched to the end. Failures change nothing:
// the request's wait loop runs out.

#include "ads/ads_manager.h"

using gridlock::AdNetwork;
namespace pylon = gridlock::pylon_ads;

void AdsManager::RequestInterstitial_Pylon(Completion onComplete) {
    AdRequestPtr request =
        NewRequest(AdNetwork::Pylon, AdFormat::Interstitial, std::move(onComplete));
    if (!Reachable()) return;
    if (!isInterstitialReadyPylon) LoadInterstitial_Pylon();
    StartWaiting({request, [this] { return isInterstitialReadyPylon; },
                  [this, request] { ShowInterstitial_pylon(request); }, &adCheckAmount_Inter,
                  TimeBase::WallClock, GiveUp::CompleteWithBlocker});
}

void AdsManager::RequestRewardedVideo_Pylon(Completion onComplete) {
    AdRequestPtr request = NewRequest(AdNetwork::Pylon, AdFormat::Rewarded, std::move(onComplete));
    if (!Reachable(false)) return;
    if (!isRewardedReadyPylon) LoadRewardedPylon();
    StartWaiting({request, [this] { return isRewardedReadyPylon; },
                  [this, request] { ShowRewarded_Pylon(request); }, &adCheckAmount,
                  TimeBase::GameTime, GiveUp::NoReward});
}

void AdsManager::LoadInterstitial_Pylon() {
    if (!isInterstitialReadyPylon) pylon::load(Interstitial_adUnitIdPylon, this);
}

void AdsManager::ShowInterstitial_pylon(AdRequestPtr onComplete) {
    if (!isInterstitialReadyPylon) return;
    pylon::show(Interstitial_adUnitIdPylon, this);
    isInterstitialReadyPylon = false;
    OnCompletePylonInter = std::move(onComplete);
    CountsOf(AdNetwork::Pylon, AdFormat::Interstitial).shows++;
}

void AdsManager::LoadRewardedPylon() {
    if (!isRewardedReadyPylon) pylon::load(Rewarded_adUnitIdPylon, this);
}

void AdsManager::ShowRewarded_Pylon(AdRequestPtr onComplete) {
    if (!isRewardedReadyPylon) return;
    pylon::show(Rewarded_adUnitIdPylon, this);
    isRewardedReadyPylon = false;
    OnCompletePylon = std::move(onComplete);
    CountsOf(AdNetwork::Pylon, AdFormat::Rewarded).shows++;
}

void AdsManager::OnAdLoaded(const std::string& placementId) {
    // Both tests are made: equal placements make both formats ready at once.
    if (placementId == Rewarded_adUnitIdPylon) {
        isRewardedReadyPylon = true;
        CountsOf(AdNetwork::Pylon, AdFormat::Rewarded).loads++;
    }
    if (placementId == Interstitial_adUnitIdPylon) {
        isInterstitialReadyPylon = true;
        CountsOf(AdNetwork::Pylon, AdFormat::Interstitial).loads++;
    }
}

void AdsManager::OnShowComplete(const std::string& placementId, pylon::ShowCompletionState state) {
    if (placementId == Rewarded_adUnitIdPylon && state == pylon::ShowCompletionState::Completed)
        Complete(OnCompletePylon);
    if (placementId == Interstitial_adUnitIdPylon) Complete(OnCompletePylonInter);
}

void AdsManager::OnInitializationComplete() {}
void AdsManager::OnInitializationFailed(pylon::InitializationError, const std::string&) {}
void AdsManager::OnShowFailure(const std::string&, pylon::ShowError, const std::string&) {}
void AdsManager::OnShowStart(const std::string&) {}
void AdsManager::OnShowClick(const std::string&) {}
void AdsManager::OnAdFailedToLoad(const std::string&, pylon::LoadError, const std::string&) {}
