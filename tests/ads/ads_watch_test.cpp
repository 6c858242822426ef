// What the orchestrator does on its own: the connectivity watch with its probe and the
// offline popup's controls, the app-open ad at the first scene change after it loaded, and
// the consent flow with the privacy button.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads_rig.h"
#include "platform/ads/ad_simulation.h"
#include "platform/ads/consent.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/net/test_server.h"

namespace adstest {
namespace {

using gridlock::Settings;

bool PopupUp(const AdsRig& rig) {
    return rig.ads->NotInternetPopup && rig.ads->NotInternetPopup->activeSelf();
}

// Frames with a little real time each, so that a loopback answer can arrive within the
// watch's eight seconds of the exact clock.
void PacedSeconds(AdsRig& rig, double seconds) {
    const double end = gridlock::Time::realtimeSinceStartup() + seconds;
    while (gridlock::Time::realtimeSinceStartup() < end) {
        rig.h().frames(1);
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
}

TEST(AdsConnectivityWatch, AnAnswerOfAnyStatusIsOnlineAndNoAnswerIsOffline) {
    struct Case {
        const char* name;
        int status;  // 0: the port is closed; -1: the server never answers
        bool offline;
    };
    const Case cases[] = {{"ok", 200, false},
                          {"http error", 503, false},
                          {"closed port", 0, true},
                          {"no answer", -1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gridlock::testing::TestServer server;
        server.routes().Get("/probe", [&](const httplib::Request&, httplib::Response& response) {
            if (c.status < 0) server.waitForRelease(std::chrono::seconds(30));
            response.status = c.status < 0 ? 200 : c.status;
        });
        server.start();
        const std::string address = server.url("/probe");
        if (c.status == 0) server.stop();
        Settings::set("ads.probeAddress", address);
        {
            AdsRig rig;
            PacedSeconds(rig, 10.0);
            EXPECT_EQ(PopupUp(rig), c.offline);
            EXPECT_EQ(AdsManager::ispause, c.offline);
            server.releaseWaiters();
        }
    }
}

TEST(AdsConnectivityWatch, TheOfflinePopupTriesAgainAndQuits) {
    Settings::set("network.reachability", "none");
    AdsRig rig;
    rig.seconds(1.1);
    ASSERT_TRUE(PopupUp(rig));
    gridlock::Engine& engine = gridlock::Engine::current();
    gridlock::SceneObject* tryAgain = engine.findObject("Try Again");
    gridlock::SceneObject* quit = engine.findObject("Quit");
    ASSERT_TRUE(tryAgain && quit);
    tryAgain->getComponent<gridlock::Button>()->onClick().invoke();
    EXPECT_FALSE(PopupUp(rig));
    rig.seconds(9.5);
    EXPECT_TRUE(PopupUp(rig)) << "still offline at the watch's next pass";
    EXPECT_FALSE(gridlock::Application::quitRequested());
    quit->getComponent<gridlock::Button>()->onClick().invoke();
    EXPECT_TRUE(gridlock::Application::quitRequested());
}

TEST(AdsAppOpen, TheAdIsShownAtTheFirstSceneChangeAfterItLoadedAndNeverAgain) {
    AdsRig rig;
    gridlock::Engine& engine = gridlock::Engine::current();
    engine.setBuildScenes({{"First", {}, {}}, {"Second", {}, {}}});
    rig.seconds(1.0);
    ASSERT_TRUE(rig.ads->AdsInitialized);
    ASSERT_TRUE(rig.ads->appOpenAd);
    EXPECT_FALSE(gridlock::AdSimulation::fullScreenShowing()) << "not before a scene change";
    engine.loadScene(1);
    EXPECT_TRUE(gridlock::AdSimulation::fullScreenShowing());
    EXPECT_TRUE(AdsManager::instance) << "the orchestrator lives across scenes";
    rig.seconds(6.0);
    EXPECT_FALSE(gridlock::AdSimulation::fullScreenShowing());
    engine.loadScene(0);
    EXPECT_FALSE(gridlock::AdSimulation::fullScreenShowing()) << "used already";
    EXPECT_EQ(rig.counts(gridlock::AdNetwork::AdMob, AdFormat::AppOpen).shows, 1);
}

TEST(AdsConsent, ARequiredConsentIsAskedForAtStartAndThePrivacyButtonFollowsTheSdksAnswer) {
    Settings::set("ads.consentRequired", true);
    AdsRig rig;
    EXPECT_FALSE(rig.privacyButton->interactable())
        << "no form is known to be available before the update";
    rig.seconds(0.3);
    EXPECT_TRUE(gridlock::Engine::current().findObject("[Consent Form]"));
    rig.seconds(1.0);
    EXPECT_FALSE(gridlock::Engine::current().findObject("[Consent Form]"));
    EXPECT_EQ(gridlock::consent::status(), gridlock::consent::Status::Obtained);
    // The privacy options form shows the form only while consent is still required.
    rig.privacyButton->onClick().invoke();
    rig.h().frames(2);
    EXPECT_FALSE(gridlock::Engine::current().findObject("[Consent Form]"));
}

}  // namespace
}  // namespace adstest
