// Banners: the AdMob and Meta counters, the canvas transfer of the AdMob banner, and the
// banner cycle's timeline from a fresh start, gated by the task-server link's timer.

#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "ads_rig.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/device/calendar.h"

namespace adstest {
namespace {

using gridlock::Preferences;

// A missing view counts as not shown, so this can be asked before the first load and after the
// banner is gone.
bool AdMobBanner(const AdsManager& ads) {
    return ads._bannerView && ads._bannerView->isShowing();
}
bool MetaBanner(const AdsManager& ads) {
    return ads.adView && ads.adView->isShowing();
}

TEST(AdsBanners, TheFourthAdMobBannerShowsNothingAndEndsTheAdMobPhase) {
    AdsRig rig;
    // Each pass hides its banner again, so the next load starts with none on screen. The count
    // carries on through the hides: the passes log k = 1, 2 and 3.
    for (int k = 1; k <= 3; ++k) {
        rig.ads->LoadBanner();
        EXPECT_TRUE(
            rig.h().log().contains(gridlock::LogLevel::Error, "Admob k = " + std::to_string(k)));
        rig.seconds(1.0);
        EXPECT_TRUE(AdMobBanner(*rig.ads)) << k;
        rig.ads->HideBanner();
    }
    // Cleared so that lines left by the first three loads can neither meet nor break the checks on
    // the fourth.
    rig.h().log().clear();
    rig.ads->LoadBanner();
    EXPECT_TRUE(rig.h().log().contains(gridlock::LogLevel::Error, "Admob k = 4"));
    EXPECT_FALSE(rig.h().log().contains("Admob Banner Working"));
    EXPECT_FALSE(rig.ads->_bannerView);
    // The call that reaches 4 sets the stored count back to 0 and raises the completed flag, which
    // makes the cycle go straight to Meta.
    EXPECT_EQ(Preferences::getInt("AdmobBanner"), 0);
    EXPECT_EQ(Preferences::getInt("AdmobBannerCompleted"), 1);
}

TEST(AdsBanners, AMetaBannerThatExistsIsCountedButNotMadeAgain) {
    AdsRig rig;
    rig.ads->LoadBanner_Meta();
    rig.seconds(1.0);
    ASSERT_TRUE(MetaBanner(*rig.ads));
    // Kept only to compare addresses: the second load must raise the count and leave this same
    // view in place.
    const auto* first = rig.ads->adView.get();
    rig.ads->LoadBanner_Meta();
    EXPECT_TRUE(rig.h().log().contains(gridlock::LogLevel::Error, "Meta k = 2"));
    EXPECT_EQ(rig.ads->adView.get(), first);
    EXPECT_EQ(Preferences::getInt("MetaBanner"), 2);
    rig.ads->HideBanner_Meta();
    EXPECT_FALSE(rig.ads->adView);
}

TEST(AdsBanners, TheAdMobBannerMovesUnderTheGamesAdCanvasAfterFiveSeconds) {
    AdsRig rig;
    rig.ads->LoadBanner();
    // 4.9 and then 0.2 more seconds straddle the five-second mark, so the move is caught neither
    // early nor late.
    rig.seconds(4.9);
    gridlock::Engine& engine = gridlock::Engine::current();
    EXPECT_TRUE(engine.findObject("BANNER(Clone)"));
    rig.seconds(0.2);
    EXPECT_FALSE(engine.findObject("BANNER(Clone)"));
    ASSERT_TRUE(rig.ads->m_banner);
    EXPECT_EQ(rig.ads->m_banner->parentObject(), engine.findObject("AdsCanvas"));
    EXPECT_TRUE(AdMobBanner(*rig.ads));
    rig.ads->HideBanner();
    rig.h().frames(1);
    EXPECT_FALSE(rig.ads->m_banner);
}

TEST(AdsBanners, TheCycleFromAFreshStartFollowsItsTimelineAndThenRestsForADay) {
    // With no load latency the times measured below are those of the cycle's own waits.
    AdsRig rig(R"({"admob": {"latencySeconds": 0}, "meta": {"latencySeconds": 0}})");
    const double start = gridlock::Time::realtimeSinceStartup();
    rig.ads->startRoutine(rig.ads->waiting());
    struct Change {
        const char* network;
        bool shown;
        double at;
    };
    std::vector<Change> changes;
    bool admob = false, meta = false;
    // 500 seconds reach past the second Meta banner at 493 and stop while it is still up, so its
    // hiding is not among the changes.
    while (gridlock::Time::realtimeSinceStartup() - start < 500.0) {
        rig.h().frames(1);
        const double t = gridlock::Time::realtimeSinceStartup() - start;
        // The assignment inside the braces flips the remembered state and records the new value:
        // the first banner turns false into true and is stored as shown. States are compared once
        // a frame, so each flip is timed to the frame.
        if (AdMobBanner(*rig.ads) != admob) changes.push_back({"admob", admob = !admob, t});
        if (MetaBanner(*rig.ads) != meta) changes.push_back({"meta", meta = !meta, t});
    }
    // Seconds from the start: a 10 second wait, then banners up for 120 seconds (10 to 130, 131 to
    // 251, 252 to 372). One second separates the first three, while the last follows 121 seconds
    // after the third went.
    const Change expected[] = {{"admob", true, 10},   {"admob", false, 130}, {"admob", true, 131},
                               {"admob", false, 251}, {"meta", true, 252},   {"meta", false, 372},
                               {"meta", true, 493}};
    // The sizes must match before the loop, which indexes the expected list by the number of
    // recorded changes.
    ASSERT_EQ(changes.size(), std::size(expected));
    for (std::size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(changes[i].network, expected[i].network);
        EXPECT_EQ(changes[i].shown, expected[i].shown);
        EXPECT_NEAR(changes[i].at, expected[i].at, 0.1);
    }
    EXPECT_EQ(Preferences::getInt("AdmobBannerCompleted"), 0);
    const auto ends = gridlock::Calendar::parse(Preferences::getString("BannersTimer"));
    ASSERT_TRUE(ends) << "the day's pause is a timer of the task-server link";
    // The timer appears with the banner at 493 and is read at about 500, so some 7 seconds of the
    // 24 hours have already run.
    EXPECT_NEAR(std::chrono::duration<double>(*ends - gridlock::Calendar::now()).count(),
                24 * 3600.0 - 7.0, 10.0);
}

TEST(AdsBanners, ACompletedAdMobPhaseGoesStraightToMetaAndARunningTimerStopsTheCycle) {
    AdsRig rig(R"({"meta": {"latencySeconds": 0}})");
    Preferences::setInt("AdmobBannerCompleted", 1);
    rig.ads->startRoutine(rig.ads->waiting());
    // Just past the cycle's opening wait of 10 seconds; with zero latency the Meta banner is up by
    // then.
    rig.seconds(10.1);
    EXPECT_TRUE(MetaBanner(*rig.ads));
    EXPECT_FALSE(rig.ads->_bannerView);

    DatabaseScript::instance->CreateNewTimer("BannersTimer",
                                             gridlock::Calendar::now() + std::chrono::hours(1));
    rig.ads->HideBanner_Meta();
    rig.seconds(1.5);  // the link's timer loop reads the seconds left
    // The second run only proves something if the link already reports time left when the cycle
    // starts.
    ASSERT_GT(DatabaseScript::instance->bannersTimers, 0);
    rig.ads->startRoutine(rig.ads->waiting());
    // Three times the opening wait, so a cycle that had not stopped would have shown a banner by
    // now.
    rig.seconds(30.0);
    EXPECT_FALSE(MetaBanner(*rig.ads));
    EXPECT_FALSE(rig.ads->_bannerView);
}

TEST(AdsBanners, NetworkCsBannerShowsWhenLoadedAndHidesWithoutGoing) {
    AdsRig rig;
    rig.seconds(0.5);  // the package initialises
    rig.ads->LoadBannner_Pylon();
    rig.seconds(1.0);
    EXPECT_TRUE(rig.ads->StateJson()["pylon"]["banner"]);
    rig.ads->HideBannerAd_Pylon();
    EXPECT_FALSE(rig.ads->StateJson()["pylon"]["banner"]);
}

}  // namespace
}  // namespace adstest
