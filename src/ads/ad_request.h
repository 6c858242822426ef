#pragma once
// One request of the game for a full-screen ad: its completion, run at most once, and whether
// the request is over (shown, or given up). The orchestrator counts, per network and format,
// what its requests met, for the scenario state.

#include <functional>
#include <memory>
#include <string>

namespace gridlock {
enum class AdNetwork;
}

enum class AdFormat { Interstitial = 0, RewardedInterstitial = 1, Rewarded = 2, AppOpen = 3 };
inline constexpr int kAdFormatCount = 4;
const char* AdFormatKey(AdFormat format);

struct AdCounts {
    int requests = 0;
    int loads = 0;        // ads that loaded
    int shows = 0;        // ads put on screen
    int completions = 0;  // completions run (a reward, or the game going on after an interstitial)
    int giveUps = 0;      // wait loops that ran out without an ad
};

class AdRequest {
  public:
    using Completion = std::function<void()>;

    AdRequest(gridlock::AdNetwork network, AdFormat format, Completion onComplete)
        : network_(network), format_(format), onComplete_(std::move(onComplete)) {}

    gridlock::AdNetwork network() const { return network_; }
    AdFormat format() const { return format_; }
    // Runs the completion the first time only; false when it ran before.
    bool Complete();
    bool completed() const { return completed_; }
    // The request's wait is over: no later ad may use its completion any more.
    void End() { ended_ = true; }
    bool ended() const { return ended_; }

  private:
    gridlock::AdNetwork network_;
    AdFormat format_;
    Completion onComplete_;
    bool completed_ = false;
    bool ended_ = false;
};

using AdRequestPtr = std::shared_ptr<AdRequest>;
