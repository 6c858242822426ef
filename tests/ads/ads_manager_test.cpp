// The orchestrator on the simulated networks: the rotations, the request pattern and its
// give-up rules, each network's reward moment, the late Meta interstitial, and callbacks that
// come twice, late or out of order.

#include <gtest/gtest.h>

#include "ads_rig.h"
#include "platform/ads/ad_simulation.h"
#include "platform/core/time.h"

namespace adstest {
namespace {

using gridlock::AdNetwork;
using gridlock::Preferences;
using gridlock::Settings;

// Short ads, so that a test waits little for them.
void ShortAds() {
    // The tests here call this before they build their rig, so the shorter times hold from its
    // start.
    Settings::set("ads.interstitialSeconds", 1.f);
    Settings::set("ads.rewardedSeconds", 2.f);
}

TEST(AdsRotation, InterstitialSlotsGoAdMobMetaPylonThenTheRewardedInterstitialWithItsBonus) {
    ShortAds();
    AdsRig rig;
    int completions = 0;
    // Read in step with the formats below, one entry per slot. The fifth entry is AdMob's
    // interstitial again, which shows the rotation wrapping after four slots.
    const AdNetwork networks[] = {AdNetwork::AdMob, AdNetwork::Meta, AdNetwork::Pylon,
                                  AdNetwork::AdMob, AdNetwork::AdMob};
    const AdFormat formats[] = {AdFormat::Interstitial, AdFormat::Interstitial,
                                AdFormat::Interstitial, AdFormat::RewardedInterstitial,
                                AdFormat::Interstitial};
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot + 1));
        // Taken before the call because the counts are totals: by the fifth slot AdMob's
        // interstitial already stands at 1 and must go to 2.
        const int before = rig.counts(networks[slot], formats[slot]).requests;
        rig.ads->vantaintersetialcalling([&] { ++completions; });
        EXPECT_EQ(rig.counts(networks[slot], formats[slot]).requests, before + 1);
        // The preference holds the next slot, not the current one: after the five calls it reads
        // 1, 2, 3, 0, 1.
        EXPECT_EQ(Preferences::getInt("intersetial"), (slot + 1) % 4);
        EXPECT_TRUE(rig.ads->ClickBlockerUp());
        // The completion must have run before the next slot is asked for, or two slots would
        // overlap and the counts could not be told apart.
        ASSERT_TRUE(rig.until([&] { return completions == slot + 1; }, 20.0));
        EXPECT_EQ(rig.counts(networks[slot], formats[slot]).shows, before + 1);
        EXPECT_FALSE(rig.ads->ClickBlockerUp());
        rig.seconds(1.0);  // the rewarded interstitial closes after its reward
        EXPECT_FALSE(gridlock::AdSimulation::fullScreenShowing());
    }
    // Must hold before the first entry is read below.
    ASSERT_EQ(rig.bonuses.size(), 1u) << "only the fourth slot rains its bonus";
    EXPECT_EQ(rig.bonuses[0].coins, 40);
    EXPECT_EQ(rig.bonuses[0].raise, 10);
}

TEST(AdsRotation, RewardedRequestsGoAdMobMetaPylonAndBackToAdMob) {
    ShortAds();
    AdsRig rig;
    int rewards = 0;
    const AdNetwork networks[] = {AdNetwork::AdMob, AdNetwork::Meta, AdNetwork::Pylon,
                                  AdNetwork::AdMob};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("request " + std::to_string(i + 1));
        rig.ads->vantacallingreward([&] { ++rewards; });
        // Rewarded ads have a stored position of their own with three places: it reads 1, 2, 0, 1
        // after the four requests.
        EXPECT_EQ(Preferences::getInt("Reward"), (i + 1) % 3);
        ASSERT_TRUE(rig.until([&] { return rewards == i + 1; }, 20.0));
        // Completions are totals per network, so the fourth request, back at AdMob, makes that
        // network's second.
        EXPECT_EQ(rig.counts(networks[i], AdFormat::Rewarded).completions, i == 3 ? 2 : 1);
        // Leaves time for the ad to close before the next request.
        rig.seconds(1.0);
    }
}

TEST(AdsRotation, ARewardPreferenceOutsideTheRotationRewardsAtOnceFromThenOn) {
    AdsRig rig;
    // The rotation uses 0 to 2. From 7 the value is counted up without wrapping, to 8 and 9, so it
    // does not come back into range and later requests take the same path.
    Preferences::setInt("Reward", 7);
    int rewards = 0;
    rig.ads->vantacallingreward([&] { ++rewards; });
    EXPECT_EQ(rewards, 1) << "at once, without an ad";
    EXPECT_EQ(Preferences::getInt("Reward"), 8);
    rig.ads->vantacallingreward([&] { ++rewards; });
    EXPECT_EQ(rewards, 2);
    EXPECT_EQ(Preferences::getInt("Reward"), 9);
    EXPECT_FALSE(rig.ads->ClickBlockerUp());
    EXPECT_FALSE(gridlock::AdSimulation::fullScreenShowing());
}

TEST(AdsRequests, OfflineRequestsDoNothingButAdvanceAndTheWatchShowsThePopup) {
    // Set before the rig is built, so the manager is offline from its first frame.
    Settings::set("network.reachability", "none");
    AdsRig rig;
    int completions = 0;
    rig.ads->vantaintersetialcalling([&] { ++completions; });
    rig.ads->vantacallingreward([&] { ++completions; });
    EXPECT_FALSE(rig.ads->ClickBlockerUp());
    // Both positions move on although nothing was loaded, so the next requests will go to Meta.
    EXPECT_EQ(Preferences::getInt("intersetial"), 1);
    EXPECT_EQ(Preferences::getInt("Reward"), 1);
    rig.seconds(1.2);
    EXPECT_TRUE(rig.ads->NotInternetPopup->activeSelf());
    EXPECT_TRUE(AdsManager::ispause);
    // Well past the ten seconds after which an online request gives up, which shows that an
    // offline interstitial is not completed by a give-up either.
    rig.seconds(15.0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(rig.counts(AdNetwork::AdMob, AdFormat::Interstitial).loads, 0);
}

TEST(AdsRequests, ANetworkThatNeverFillsGivesUpAfterTenSecondsGoingOnOnlyForInterstitials) {
    // With a fill of 0 every AdMob load fails, so both requests can only end by giving up.
    AdsRig rig(R"({"admob": {"fill": 0}})");
    int interstitials = 0, rewards = 0;
    const double asked = gridlock::Time::realtimeSinceStartup();
    rig.ads->vantaintersetialcalling([&] { ++interstitials; });
    rig.ads->vantacallingreward([&] { ++rewards; });
    EXPECT_TRUE(rig.ads->ClickBlockerUp());
    // The checks fall at 2, 4, 6, 8 and 10 seconds; this stops just short of the fifth.
    rig.seconds(9.9);
    EXPECT_TRUE(rig.ads->ClickBlockerUp()) << "five checks two seconds apart";
    EXPECT_EQ(interstitials, 0);
    ASSERT_TRUE(rig.until([&] { return !rig.ads->ClickBlockerUp(); }, 1.0));
    EXPECT_NEAR(gridlock::Time::realtimeSinceStartup() - asked, 10.0, 0.05);
    // Giving up still runs an interstitial's completion, because the game waits on it to go on. A
    // reward is withheld, since no ad was watched.
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(rig.counts(AdNetwork::AdMob, AdFormat::Interstitial).giveUps, 1);
    EXPECT_EQ(rig.counts(AdNetwork::AdMob, AdFormat::Rewarded).giveUps, 1);
    // Time for two more full rounds of checks, so a request that was still alive would complete or
    // give up again.
    rig.seconds(20.0);
    EXPECT_EQ(interstitials, 1) << "once";
    EXPECT_EQ(rewards, 0);
}

TEST(AdsRequests, ABadNetworkSettingIsNamedAndThatNetworkNeverFills) {
    ShortAds();
    // Only AdMob's value is out of range; Meta gets a short latency, so its ad is loaded well
    // before its first check.
    AdsRig rig(R"({"admob": {"fill": 1.5}, "meta": {"latencySeconds": 0.2}})");
    EXPECT_TRUE(rig.h().log().contains(
        gridlock::LogLevel::Error,
        "[Ads]: setting ads.networks.admob.fill: 1.5 is outside 0..1; AdMob never fills"));
    int completions = 0;
    rig.ads->vantaintersetialcalling([&] { ++completions; });  // AdMob
    rig.ads->vantaintersetialcalling([&] { ++completions; });  // Meta, untouched
    // The two requests run side by side: Meta's ad is shown after about two seconds, while AdMob's
    // completes by giving up at ten. Twelve seconds cover both.
    ASSERT_TRUE(rig.until([&] { return completions == 2; }, 12.0));
    EXPECT_EQ(rig.counts(AdNetwork::AdMob, AdFormat::Interstitial).giveUps, 1);
    EXPECT_EQ(rig.counts(AdNetwork::Meta, AdFormat::Interstitial).shows, 1);
}

TEST(AdsRewards, MetaRewardsAtTheImpressionEvenWhenTheVideoIsClosedAtOnce) {
    ShortAds();
    AdsRig rig(R"({"meta": {"skipsRewarded": true}})");
    // Position 1 of the rewarded rotation is Meta.
    Preferences::setInt("Reward", 1);
    bool rewarded = false, onScreenWhenRewarded = false;
    rig.ads->vantacallingreward([&] {
        rewarded = true;
        // Sampled inside the callback, since by the time the test looks again the skipped video
        // may already be closed.
        onScreenWhenRewarded = gridlock::AdSimulation::fullScreenShowing();
    });
    ASSERT_TRUE(rig.until([&] { return rewarded; }, 12.0));
    EXPECT_TRUE(onScreenWhenRewarded) << "at the impression, not at the end";
    EXPECT_TRUE(rig.h().log().contains("RewardedVideo ad logged impression."));
    ASSERT_TRUE(rig.until([] { return !gridlock::AdSimulation::fullScreenShowing(); }, 3.0));
    EXPECT_TRUE(rig.h().log().contains("Rewarded video ad did close."));
}

TEST(AdsRewards, ASkippedNetworkCRewardedAdGivesNoReward) {
    ShortAds();
    AdsRig rig(R"({"pylon": {"skipsRewarded": true}})");
    rig.seconds(0.5);  // network C's package initialises
    // Position 2 of the rewarded rotation is network C.
    Preferences::setInt("Reward", 2);
    int rewards = 0;
    rig.ads->vantacallingreward([&] { ++rewards; });
    ASSERT_TRUE(rig.until(
        [&] { return rig.counts(AdNetwork::Pylon, AdFormat::Rewarded).shows == 1; }, 12.0));
    // The ad lasts two seconds at most here, so a reward that came late, with the closing, would
    // have been counted by now.
    rig.seconds(5.0);
    EXPECT_FALSE(gridlock::AdSimulation::fullScreenShowing());
    EXPECT_EQ(rewards, 0);
    // The skip gives no reward but must still take the blocker down, or the player could not go
    // on.
    EXPECT_FALSE(rig.ads->ClickBlockerUp());
}

TEST(AdsRewards, EqualNetworkCPlacementsAreBothReadyFromOneLoad) {
    Settings::set("ads.Interstitial_adUnitIdPylon", "Video");
    Settings::set("ads.Rewarded_adUnitIdPylon", "Video");
    AdsRig rig;
    rig.seconds(0.5);  // the package initialises
    // Only the rewarded ad is asked for. As both settings name the same placement, its one load
    // raises both ready flags.
    rig.ads->LoadRewardedPylon();
    rig.seconds(1.0);
    EXPECT_TRUE(rig.ads->isRewardedReadyPylon);
    EXPECT_TRUE(rig.ads->isInterstitialReadyPylon);
}

TEST(AdsRequests, ALateMetaInterstitialIsShownByTheNextMetaSlotForThatSlot) {
    ShortAds();
    // The ad arrives at 12 seconds, two after the request has given up at 10.
    AdsRig rig(R"({"meta": {"latencySeconds": 12}})");
    int first = 0, second = 0;
    Preferences::setInt("intersetial", 1);
    rig.ads->vantaintersetialcalling([&] { ++first; });
    ASSERT_TRUE(rig.until([&] { return first == 1; }, 11.0)) << "gave up, the game went on";
    // Brings the clock to about 13 seconds, past the ad's arrival.
    rig.seconds(3.0);
    EXPECT_TRUE(rig.ads->isIntersttialLoaded_Meta) << "loaded after the give-up";
    // The first call moved the position on to 2, so it is put back for the next slot to be Meta's
    // again.
    Preferences::setInt("intersetial", 1);
    const double asked = gridlock::Time::realtimeSinceStartup();
    rig.ads->vantaintersetialcalling([&] { ++second; });
    // Three seconds are far less than the 12 a new load would take, so a show within them can only
    // be the ad left over from the first slot.
    ASSERT_TRUE(rig.until(
        [&] { return rig.counts(AdNetwork::Meta, AdFormat::Interstitial).shows == 1; }, 3.0));
    EXPECT_NEAR(gridlock::Time::realtimeSinceStartup() - asked, 2.0, 0.05) << "its first check";
    ASSERT_TRUE(rig.until([&] { return second == 1; }, 3.0));
    EXPECT_EQ(first, 1) << "the first slot is over: its completion does not run again";
}

// Callbacks a stand-in could send twice, late or out of order: one reward at most, and the
// click blocker never stays up.
TEST(AdsCallbacks, NetworkCCompletingTwiceBeforeItsStartOrForNoShowRewardsOnce) {
    ShortAds();
    AdsRig rig;
    int rewards = 0;
    const std::string placement = rig.ads->Rewarded_adUnitIdPylon;
    rig.seconds(0.5);  // network C's package initialises
    Preferences::setInt("Reward", 2);
    rig.ads->vantacallingreward([&] { ++rewards; });
    // The regular reward comes first; what is sent by hand after it must add nothing.
    ASSERT_TRUE(rig.until([&] { return rewards == 1; }, 20.0));
    rig.ads->OnShowComplete(placement, gridlock::pylon_ads::ShowCompletionState::Completed);
    // A start that follows its own completion must not put the blocker up for good.
    rig.ads->OnShowStart(placement);
    // With the stored completion gone, the next call stands for a show that nobody asked for.
    rig.ads->OnCompletePylon.reset();
    rig.ads->OnShowComplete(placement, gridlock::pylon_ads::ShowCompletionState::Completed);
    // A placement that is neither the interstitial's nor the rewarded one.
    rig.ads->OnAdLoaded("unknown placement");
    rig.seconds(5.0);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(rig.ads->ClickBlockerUp());
}

TEST(AdsCallbacks, MetaClosingBeforeItsImpressionAndLoggingItTwiceRewardsOnce) {
    ShortAds();
    // At 30 seconds the load outlasts the test's 13, so the ad's callbacks come only from the
    // calls below.
    AdsRig rig(R"({"meta": {"latencySeconds": 30}})");
    Preferences::setInt("Reward", 1);
    int rewards = 0;
    rig.ads->vantacallingreward([&] { ++rewards; });
    rig.seconds(1.0);
    // The ad object exists from the request on, before anything is loaded, which is what lets its
    // callbacks be called by hand.
    ASSERT_TRUE(rig.ads->rewardedVideoAd_Meta);
    // Closing first neither rewards nor uses up the reward: the first impression still pays it,
    // and the second finds it paid.
    rig.ads->rewardedVideoAd_Meta->didClose();
    rig.ads->rewardedVideoAd_Meta->willLogImpression();
    rig.ads->rewardedVideoAd_Meta->willLogImpression();
    EXPECT_EQ(rewards, 1);
    // Goes past the ten-second give-up, which must take the blocker down and add no second reward.
    rig.seconds(12.0);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(rig.ads->ClickBlockerUp());
}

TEST(AdsCallbacks, ANetworkCAdLoadedAfterItsRequestGaveUpRewardsTheNextRequest) {
    ShortAds();
    AdsRig rig(R"({"pylon": {"latencySeconds": 12}})");
    rig.seconds(0.5);  // network C's package initialises
    int first = 0, second = 0;
    Preferences::setInt("Reward", 2);
    rig.ads->vantacallingreward([&] { ++first; });
    // Just after the fifth check at 10 seconds and before the ad arrives at 12.
    rig.seconds(10.1);
    EXPECT_FALSE(rig.ads->ClickBlockerUp()) << "gave up";
    rig.seconds(2.0);
    EXPECT_TRUE(rig.ads->isRewardedReadyPylon) << "loaded late";
    // The first request wrapped the position from 2 to 0, which is AdMob, so it is set back to
    // network C.
    Preferences::setInt("Reward", 2);
    const double asked = gridlock::Time::realtimeSinceStartup();
    rig.ads->vantacallingreward([&] { ++second; });
    ASSERT_TRUE(rig.until(
        [&] { return rig.counts(AdNetwork::Pylon, AdFormat::Rewarded).shows == 1; }, 3.0));
    EXPECT_NEAR(gridlock::Time::realtimeSinceStartup() - asked, 2.0, 0.05) << "its first check";
    ASSERT_TRUE(rig.until([&] { return second == 1; }, 6.0));
    // The late ad pays only the request that showed it; the one that gave up stays unrewarded.
    EXPECT_EQ(first, 0);
    rig.seconds(3.0);
    EXPECT_FALSE(rig.ads->ClickBlockerUp());
    EXPECT_FALSE(gridlock::AdSimulation::fullScreenShowing());
}

TEST(AdsRewards, AnAdMobRewardStartsTheTenMinuteCoolDown) {
    ShortAds();
    AdsRig rig;
    int watched = 0;
    // Counts the event at both ends of the cool-down: once when it starts and once when it is
    // over.
    rig.ads->OnAdWatched.add([&] { ++watched; });
    bool rewarded = false;
    rig.ads->vantacallingreward([&] {
        rewarded = true;
        // The flag is still up while the reward runs and goes down only afterwards, so code in the
        // reward sees the state from before the cool-down.
        EXPECT_TRUE(rig.ads->adBool) << "the reward runs first";
    });
    ASSERT_TRUE(rig.until([&] { return rewarded; }, 10.0));
    EXPECT_FALSE(rig.ads->adBool);
    EXPECT_EQ(watched, 1);
    // 599 and then 2 more seconds straddle the 600 of the cool-down, so the flag's return is
    // caught neither early nor late.
    rig.seconds(599.0);
    EXPECT_FALSE(rig.ads->adBool);
    rig.seconds(2.0);
    EXPECT_TRUE(rig.ads->adBool);
    EXPECT_EQ(watched, 2);
}

}  // namespace
}  // namespace adstest
