#include "ads/ads_manager.h"

#include <utility>

#include "tween/tween.h"

int AdsManager::interstitialRequests = 0;
std::function<void()> AdsManager::pendingReward;

void AdsManager::vantaintersetialcalling(std::function<void()> onComplete) {
    ++interstitialRequests;
    if (!onComplete) return;
    Kestrel::Tween::NextFrame(std::move(onComplete));
}

void AdsManager::vantacallingreward(std::function<void()> onComplete) {
    // A later request replaces an earlier one that was never rewarded.
    pendingReward = std::move(onComplete);
}

bool AdsManager::GrantPendingRewardForTests() {
    if (!pendingReward) return false;
    std::function<void()> reward = std::move(pendingReward);
    pendingReward = nullptr;
    reward();
    return true;
}

void AdsManager::ResetForTests() {
    interstitialRequests = 0;
    pendingReward = nullptr;
}
