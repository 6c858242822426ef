// The pattern every full-screen request shares once its ad is asked for: the click blocker
// goes up, and the request's wait loop checks for the ad five times, two seconds apart; it
// shows the ad when it is there, and otherwise gives up: interstitial slots go on without an
// ad, rewarded requests give nothing. Each request keeps its own completion; the retry counter
// is shared per format family, so a second request resets the first one's count.

#include "ads/ads_manager.h"

#include "platform/core/scene_object.h"

using gridlock::Routine;

namespace {
constexpr double kCheckSeconds = 2.0;
constexpr std::int32_t kMaxRetries = 4;  // five checks
}  // namespace

void AdsManager::ShowClickBlocker() {
    if (clickBlocker) clickBlocker->setActive(true);
}

void AdsManager::HideClickBlocker() {
    if (clickBlocker) clickBlocker->setActive(false);
}

void AdsManager::StartWaiting(Wait wait) {
    ShowClickBlocker();
    *wait.counter = 0;
    startRoutine(WaitLoop(std::move(wait)));
}

Routine AdsManager::WaitLoop(Wait wait) {
    while (true) {
        if (wait.timeBase == TimeBase::WallClock)
            co_await gridlock::WaitRealSeconds(kCheckSeconds);
        else
            co_await gridlock::WaitSeconds(kCheckSeconds);
        if (wait.ready()) {
            wait.show();
            HideClickBlocker();
            co_return;
        }
        if (*wait.counter < kMaxRetries) {
            ++*wait.counter;
            continue;
        }
        AdCounts& counts = CountsOf(wait.request->network(), wait.request->format());
        counts.giveUps++;
        switch (wait.giveUp) {
            case GiveUp::CompleteWithBlocker:
                // Without a click blocker in the scene the slot is left as it is.
                if (clickBlocker) {
                    HideClickBlocker();
                    Complete(wait.request);
                }
                break;
            case GiveUp::Complete:
                HideClickBlocker();
                Complete(wait.request);
                break;
            case GiveUp::NoReward:
                HideClickBlocker();
                break;
        }
        wait.request->End();
        co_return;
    }
}
