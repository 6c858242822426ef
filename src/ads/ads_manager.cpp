#include "ads/ads_manager.h"

#include <utility>

#include "platform/core/engine_lifetime.h"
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

void AdsManager::WipeStatics() {
    interstitialRequests = 0;
    pendingReward = nullptr;
}
namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { AdsManager::WipeStatics(); });
}  // namespace
