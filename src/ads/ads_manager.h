#pragma once
// The game's two entry points to advertising: an interstitial after a won level and a
// rewarded ad for a reward. Every completion runs on the main thread, at most once per
// request.
//
// This is the desktop stand-in until the ad orchestrator with its networks arrives: the
// interstitial shows nothing and runs its completion on the next frame, so the game moves
// on as if the ad had been closed; the rewarded ad is never served, so its completion is
// never run and no reward is granted. Tests can grant the last rewarded request's reward
// as a served and watched ad would.

#include <functional>

class AdsManager {
  public:
    static void vantaintersetialcalling(std::function<void()> onComplete);
    static void vantacallingreward(std::function<void()> onComplete);

    // Interstitials asked for since the start (or the last reset).
    static int InterstitialRequests() { return interstitialRequests; }
    // Runs the completion of the last rewarded request that is still waiting, once; false
    // when none is waiting.
    static bool GrantPendingRewardForTests();
    static void WipeStatics();

  private:
    static int interstitialRequests;
    static std::function<void()> pendingReward;
};
