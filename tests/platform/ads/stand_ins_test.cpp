// The SDK stand-ins on the simulated networks: callbacks come from the frame loop after the
// network's latency, a shown ad is an overlay that closes by itself (in tests), rewards come at
// each SDK's moment, banners are bars, and the consent form is a dialog.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_simulation.h"
#include "platform/ads/audience_network.h"
#include "platform/ads/consent.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/pylon_ads.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/io/settings.h"
#include "platform/ui/ui.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

class StandIns : public ::testing::Test {
  protected:
    // The expected times below rest on these durations, such as a reward at 4.0 seconds and a skip
    // at 2.0. The harness already exists when this body runs, because member initialisers come
    // first.
    StandIns() {
        Settings::set("network.reachability", "local");
        Settings::set("ads.interstitialSeconds", 2.f);
        Settings::set("ads.rewardedSeconds", 4.f);
    }
    // The harness goes first, so it is torn down while the test's own settings still hold; only
    // then do the defaults return for the next test.
    ~StandIns() override {
        harness.reset();
        Settings::resetToDefaults();
    }
    // Replaces the whole object, so networks named by an earlier call and not by this one fall
    // back to their defaults. The text must be valid JSON, since the result is used without a
    // check.
    void Networks(const std::string& json) {
        Settings::set("ads.networks", JsonValue::parse(json).value());
    }
    testkit::Harness& h() { return *harness; }
    std::unique_ptr<testkit::Harness> harness = std::make_unique<testkit::Harness>();
};

TEST_F(StandIns, AnAdMobLoadCallsBackFromTheFrameLoopAfterItsLatency) {
    Networks(R"({"admob": {"latencySeconds": 1.0}})");
    std::shared_ptr<mobile_ads::InterstitialAd> loaded;
    bool called = false;
    double calledAt = -1.0;
    mobile_ads::InterstitialAd::load(
        "unit", {}, [&](std::shared_ptr<mobile_ads::InterstitialAd> ad, auto error) {
            called = true;
            calledAt = Time::realtimeSinceStartup();
            EXPECT_FALSE(error);
            loaded = std::move(ad);
        });
    EXPECT_FALSE(called) << "never inside the call";
    const double asked = Time::realtimeSinceStartup();
    // The budget of 200 frames turns a callback that never comes into a failure instead of an
    // endless wait.
    ASSERT_TRUE(h().framesUntil([&] { return called; }, 200));
    // The callback can only land on a frame, so the latency is matched within a tolerance and not
    // exactly.
    EXPECT_NEAR(calledAt - asked, 1.0, 0.05);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->canShowAd());
}

TEST_F(StandIns, LoadsFailWithoutFillOfflineOrWithoutAnIdentifier) {
    struct Case {
        const char* networks;
        const char* reachability;
        const char* unit;
        const char* error;
    };
    const Case cases[] = {
        {R"({"admob": {"fill": 0}})", "local", "unit", "No fill"},
        {"{}", "none", "unit", "The network is not reachable"},
        {"{}", "local", "", "The ad unit identifier is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // The old harness is gone before the settings change and the new one is built after, so
        // each case starts afresh with its settings in place. Both settings are written each time,
        // which also undoes the previous case's fault.
        harness.reset();
        Networks(c.networks);
        Settings::set("network.reachability", c.reachability);
        harness = std::make_unique<testkit::Harness>();
        std::optional<mobile_ads::AdError> failure;
        bool called = false;
        mobile_ads::RewardedAd::load(c.unit, {}, [&](auto ad, auto error) {
            called = true;
            EXPECT_FALSE(ad);
            failure = error;
        });
        ASSERT_TRUE(h().framesUntil([&] { return called; }, 200));
        ASSERT_TRUE(failure);
        // A search with rfind from position 0 matches only at the start, so the message may go on
        // after the expected words.
        EXPECT_EQ(failure->message.rfind(c.error, 0), 0u) << failure->message;
    }
}

// Loads an AdMob rewarded ad and shows it; returns what the viewer met, with frame times.
struct Watched {
    // A time of -1 means the event never happened, which keeps it apart from one that came at
    // once.
    double rewardAt = -1.0, closedAt = -1.0;
    int rewards = 0, closes = 0;
};
// Times are measured from just before the show. If no ad loads within 200 frames, the untouched
// result goes back, and its zero counts fail the caller's expectations.
Watched WatchAdMobRewarded(testkit::Harness& h) {
    std::shared_ptr<mobile_ads::RewardedAd> ad;
    mobile_ads::RewardedAd::load("unit", {}, [&](auto loaded, auto) { ad = loaded; });
    h.framesUntil([&] { return ad != nullptr; }, 200);
    Watched w;
    if (!ad) return w;
    const double shown = Time::realtimeSinceStartup();
    // The handler is added before the show, so a close cannot be missed.
    ad->onAdFullScreenContentClosed().add([&] {
        ++w.closes;
        w.closedAt = Time::realtimeSinceStartup() - shown;
    });
    ad->show([&](mobile_ads::Reward) {
        ++w.rewards;
        w.rewardAt = Time::realtimeSinceStartup() - shown;
    });
    // The screen counts as taken as soon as show returns, before any frame has run.
    EXPECT_TRUE(AdSimulation::fullScreenShowing());
    h.framesUntil([&] { return w.closes > 0; }, 2000);
    EXPECT_FALSE(AdSimulation::fullScreenShowing());
    return w;
}

TEST_F(StandIns, AnAdMobRewardedAdRewardsAtItsEndAndClosesByItselfOnce) {
    Watched w = WatchAdMobRewarded(h());
    EXPECT_EQ(w.rewards, 1);
    EXPECT_EQ(w.closes, 1);
    // The reward falls at the end of the 4 seconds set by the fixture, and the close follows half
    // a second later.
    EXPECT_NEAR(w.rewardAt, 4.0, 0.05);
    EXPECT_NEAR(w.closedAt, 4.5, 0.05);
}

TEST_F(StandIns, AViewerWhoSkipsClosesARewardedAdHalfwayWithoutTheReward) {
    Networks(R"({"admob": {"skipsRewarded": true}})");
    Watched w = WatchAdMobRewarded(h());
    EXPECT_EQ(w.rewards, 0);
    EXPECT_EQ(w.closes, 1);
    // Half of the 4 second ad is 2.0 seconds.
    EXPECT_NEAR(w.closedAt, 2.0, 0.05);
}

TEST_F(StandIns, AnAdShowsOnceAndAnotherWaitsForTheScreen) {
    std::vector<std::shared_ptr<mobile_ads::InterstitialAd>> ads;
    for (int i = 0; i < 2; ++i)
        mobile_ads::InterstitialAd::load("unit", {}, [&](auto ad, auto) { ads.push_back(ad); });
    ASSERT_TRUE(h().framesUntil([&] { return ads.size() == 2; }, 200));
    std::vector<std::string> failures;
    int closes = 0;
    for (auto& ad : ads) {
        // Both ads report into the same list and counter, so the order of the failures and the
        // total of closes can be checked across them.
        ad->onAdFullScreenContentFailed().add([&](std::string why) { failures.push_back(why); });
        ad->onAdFullScreenContentClosed().add([&] { ++closes; });
    }
    ads[0]->show();
    ads[1]->show();  // the first is on screen
    // The first ad is still on screen here, yet the expected reason is that it was shown already:
    // that answer takes precedence over the busy screen.
    ads[0]->show();  // shown already
    // Three seconds outlast the 2 second interstitial, and the single close shows that a refused
    // show does not report one.
    h().seconds(3.0);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(failures, (std::vector<std::string>{"Another full-screen ad is on screen",
                                                  "The ad was shown already"}));
}

TEST_F(StandIns, TheOverlayNamesTheNetworkAndTheFormatAndOffersCloseInTime) {
    // The overlay now stays until its button is pressed. The switch is static, so the last line of
    // the test turns it back on for the tests that wait for an ad to close by itself.
    AdSimulation::setClosesByItself(false);
    AdSimulation::FullScreenAd ad;
    ad.network = AdNetwork::Meta;
    ad.format = "Interstitial";
    bool closed = false;
    ad.onClosed = [&](bool) { closed = true; };
    ASSERT_TRUE(AdSimulation::present(ad));
    h().frames(2);
    SceneObject* overlay = Engine::current().findObject("[Test Ad]");
    ASSERT_TRUE(overlay);
    std::vector<Text*> texts;
    overlay->getComponentsInChildren<Text>(texts);
    std::vector<std::string> shown;
    for (Text* t : texts)
        shown.push_back(t->text());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Meta Audience Network"), shown.end());
    EXPECT_NE(std::find(shown.begin(), shown.end(), "Interstitial"), shown.end());
    SceneObject* close = Engine::current().findObject("Close");
    EXPECT_FALSE(close) << "not closable yet";
    h().seconds(2.1);
    // The object has to be looked up again, because the first search ran before the button existed
    // and found nothing.
    close = Engine::current().findObject("Close");
    ASSERT_TRUE(close);
    h().seconds(5.0);
    EXPECT_FALSE(closed) << "the player closes it in a window";
    // Invoking the click event stands in for the player's press; the frame after it lets the
    // overlay go before the search for it.
    close->getComponent<Button>()->onClick().invoke();
    h().frames(1);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(Engine::current().findObject("[Test Ad]"));
    AdSimulation::setClosesByItself(true);
}

TEST_F(StandIns, MetaLogsTheImpressionWhenTheAdAppearsAndCallsBackOnlyWhileValid) {
    // A skipping viewer leaves at half of the 4 seconds, so the 3 seconds run further down are
    // enough to see the close.
    Networks(R"({"meta": {"skipsRewarded": true}})");
    SceneObject* owner = SceneObject::create("Owner");
    auto ad = std::make_shared<audience_network::RewardedVideoAd>("placement");
    // Ties the callbacks to the owner object, which the second half of the test relies on when it
    // destroys that object.
    ad->registerWith(*owner);
    std::vector<std::string> calls;
    ad->didLoad = [&] { calls.push_back("loaded"); };
    ad->willLogImpression = [&] { calls.push_back("impression"); };
    ad->didClose = [&] { calls.push_back("closed"); };
    ad->loadAd();
    ASSERT_TRUE(h().framesUntil([&] { return ad->isLoaded(); }, 200));
    ASSERT_TRUE(ad->show());
    EXPECT_FALSE(ad->show()) << "once";
    h().frames(2);
    // The impression is logged within two frames of the show, long before the ad closes.
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "impression"}));
    h().seconds(3.0);  // skipped halfway through
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded", "impression", "closed"}));

    // A disposed ad, or one whose object is gone, calls nothing back.
    auto late = std::make_shared<audience_network::InterstitialAd>("placement");
    late->registerWith(*owner);
    bool lateLoaded = false;
    late->didLoad = [&] { lateLoaded = true; };
    late->loadAd();
    // The owner goes before any frame has run since the load was asked for, so the load is still
    // pending. The ad itself is kept alive by its pointer, so the silence comes from the lost
    // owner.
    destroy(owner);
    h().seconds(1.0);
    EXPECT_FALSE(lateLoaded);
}

// One object takes all three listener roles and writes into a single list, so a test can check the
// order of events across initialisation, loading and showing.
struct PylonListener : pylon_ads::InitializationListener,
                       pylon_ads::LoadListener,
                       pylon_ads::ShowListener {
    std::vector<std::string> calls;
    void OnInitializationComplete() override { calls.push_back("init"); }
    void OnInitializationFailed(pylon_ads::InitializationError, const std::string& m) override {
        calls.push_back("init failed: " + m);
    }
    void OnAdLoaded(const std::string& p) override { calls.push_back("loaded " + p); }
    void OnAdFailedToLoad(const std::string& p, pylon_ads::LoadError,
                          const std::string& m) override {
        calls.push_back("load failed " + p + ": " + m);
    }
    void OnShowFailure(const std::string& p, pylon_ads::ShowError, const std::string& m) override {
        calls.push_back("show failed " + p + ": " + m);
    }
    void OnShowStart(const std::string& p) override { calls.push_back("start " + p); }
    void OnShowClick(const std::string& p) override { calls.push_back("click " + p); }
    // Any state other than Completed is written down as skipped.
    void OnShowComplete(const std::string& p, pylon_ads::ShowCompletionState s) override {
        calls.push_back(
            "complete " + p +
            (s == pylon_ads::ShowCompletionState::Completed ? " completed" : " skipped"));
    }
};

TEST_F(StandIns, PylonCompletesWatchedAdsAndSkippedOnesApart) {
    PylonListener l;
    // The empty identifier must fail without blocking the proper initialisation that follows it.
    pylon_ads::initialize("", false, &l);
    pylon_ads::initialize("game", false, &l);
    pylon_ads::load("Rewarded", &l);  // before the package is up
    h().seconds(0.5);
    ASSERT_TRUE(pylon_ads::isInitialized());
    pylon_ads::load("Rewarded", &l);
    h().seconds(1.0);
    pylon_ads::show("Rewarded", &l);
    // The first show has used up the loaded ad, so this one is refused while the first goes on:
    // its failure lands between the start and the completion in the list below.
    pylon_ads::show("Rewarded", &l);  // no second ad was loaded
    h().seconds(5.0);
    // Both early failures stand before "init", since a refusal does not wait for the
    // initialisation, which needs frames to complete.
    EXPECT_EQ(l.calls,
              (std::vector<std::string>{"init failed: The game identifier is empty",
                                        "load failed Rewarded: The package is not initialised",
                                        "init", "loaded Rewarded", "start Rewarded",
                                        "show failed Rewarded: The placement is not ready",
                                        "complete Rewarded completed"}));
    // The second half repeats the sequence under a new harness, with the skipping viewer set
    // before it is built and a new listener whose list starts empty.
    harness.reset();
    Networks(R"({"pylon": {"skipsRewarded": true}})");
    harness = std::make_unique<testkit::Harness>();
    PylonListener skipper;
    pylon_ads::initialize("game", false, &skipper);
    h().seconds(0.5);
    pylon_ads::load("Rewarded", &skipper);
    h().seconds(1.0);
    pylon_ads::show("Rewarded", &skipper);
    h().seconds(5.0);
    EXPECT_EQ(skipper.calls.back(), "complete Rewarded skipped");
}

TEST_F(StandIns, AnAdMobBannerIsDrawnIntoAnObjectOfItsOwnAndGoesWithItsView) {
    auto view = std::make_unique<mobile_ads::BannerView>("unit", mobile_ads::AdSize::Banner,
                                                         mobile_ads::AdPosition::Bottom);
    int loaded = 0;
    view->onBannerAdLoaded().add([&] { ++loaded; });
    view->loadAd({});
    // Asking for a load is not enough: the banner counts as showing only after it has loaded.
    EXPECT_FALSE(view->isShowing());
    h().seconds(1.0);
    EXPECT_EQ(loaded, 1);
    SceneObject* drawn = Engine::current().findObject(mobile_ads::BannerView::kDisplayObjectName);
    ASSERT_TRUE(drawn);
    ASSERT_EQ(drawn->transform().childCount(), 1);
    RectNode* bar = drawn->transform().child(0)->object().getComponent<RectNode>();
    ASSERT_TRUE(bar);
    // In anchor coordinates x 0.5 is the middle and y 0 is the lower edge, which matches the
    // Bottom position asked for.
    EXPECT_EQ(bar->anchorMin(), glm::vec2(0.5f, 0.f)) << "at the bottom";
    EXPECT_TRUE(view->isShowing());
    view->hide();
    EXPECT_FALSE(view->isShowing());
    view->destroy();
    // The drawn object is looked for only after a frame has run, which gives the destruction time
    // to take effect.
    h().frames(1);
    EXPECT_FALSE(Engine::current().findObject(mobile_ads::BannerView::kDisplayObjectName));
}

TEST_F(StandIns, TheConsentFormIsADialogWhenConsentIsRequired) {
    Settings::set("ads.consentRequired", true);
    // Starts out holding an error, so finding it empty later proves that the callback ran and
    // reported none.
    std::optional<consent::FormError> updateError{consent::FormError{"not called"}};
    consent::update({}, [&](auto error) { updateError = error; });
    EXPECT_FALSE(consent::isConsentFormAvailable()) << "unknown before the update";
    h().seconds(0.5);
    EXPECT_FALSE(updateError);
    EXPECT_EQ(consent::status(), consent::Status::Required);
    EXPECT_TRUE(consent::isConsentFormAvailable());
    // Knowing that consent is required does not yet allow requests; that takes the answer to the
    // form, checked again at the end.
    EXPECT_FALSE(consent::canRequestAds());
    bool done = false;
    consent::loadAndShowConsentFormIfRequired([&](auto error) {
        EXPECT_FALSE(error);
        done = true;
    });
    h().frames(1);
    EXPECT_TRUE(Engine::current().findObject("[Consent Form]"));
    // The wait covers the scripted answer, after which the status moves from Required to Obtained
    // and the dialog is gone a frame later.
    h().seconds(1.2);  // answered by the scripted viewer
    EXPECT_TRUE(done);
    EXPECT_EQ(consent::status(), consent::Status::Obtained);
    EXPECT_TRUE(consent::canRequestAds());
    h().frames(1);
    EXPECT_FALSE(Engine::current().findObject("[Consent Form]"));
}

}  // namespace
}  // namespace gridlock
