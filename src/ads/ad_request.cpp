/*
 * Gives ad formats their text keys and runs a request's completion at most once.
 */
#include "ads/ad_request.h"

#include <utility>

const char* AdFormatKey(AdFormat format) {
    switch (format) {
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::RewardedInterstitial:
            return "rewardedInterstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        case AdFormat::AppOpen:
            return "appOpen";
    }
    return "?";
}

bool AdRequest::Complete() {
    if (completed_) return false;
    // Set before the completion runs, so a completion that calls Complete() again gets false.
    completed_ = true;
    Completion run = std::move(onComplete_);
    onComplete_ = nullptr;
    if (run) run();
    return true;
}
