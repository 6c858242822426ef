// The win screen's reward played on the whole game: the shower, the count on the panel, the
// interstitial or the skipped level's buttons, a raised reward, the continue tap's credit
// and the triple reward.

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ads_manager.h"
#include "board/ui_touch_handler.h"
#include "framework/pools/pool.h"
#include "game/coin.h"
#include "game/coins_rain.h"
#include "game/environment_controller.h"
#include "game/game_audio_controller.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game_rig.h"
#include "platform/core/random.h"
#include "platform/core/time.h"
#include "store/currencies_controller.h"

namespace Kestrel::boardtest {
namespace {

constexpr const char* kStart = "wait 3\ntap 360 640\nwait 2\n";
constexpr const char* kStartAndWin = "wait 3\ntap 360 640\nwait 2\nsolve\n";
// Below the board, clear of the triple-reward button: a continue tap.
constexpr glm::vec2 kContinueTap{360.f, 120.f};
// The first shipped level has three cars: a reward of 14 coins.
constexpr int kReward = 14;

class CoinReward : public ::testing::Test {
  protected:
    CoinReward() {
        GameController::skipp = false;
        GameAudioController::cueListener = [this](std::string_view cue, float pitch) {
            // Landing chimes are at 0.75; counting ones rise above it.
            if (cue == "PlayFinalCoinCollect" && pitch > Coin::LANDING_PITCH) {
                countPitches.push_back(pitch);
                interstitialsAtCount.push_back(InterstitialRequests());
            }
        };
    }
    ~CoinReward() override { GameAudioController::cueListener = nullptr; }

    // Interstitial slots asked for: the first goes to AdMob's interstitial, the second to Meta's.
    static int InterstitialRequests() {
        if (!AdsManager::instance) return 0;
        return AdsManager::instance->Counts(gridlock::AdNetwork::AdMob, AdFormat::Interstitial)
                   .requests +
               AdsManager::instance->Counts(gridlock::AdNetwork::Meta, AdFormat::Interstitial)
                   .requests;
    }
    // The rewarded video asked for plays to its end (it closes by itself in tests).
    bool RewardGranted(const std::function<bool()>& granted) { return rig.runUntil(granted, 20.0); }

    static EnvironmentController& Environment() { return *LevelController::Environment(); }
    static std::string RewardText() { return GameRig::state()["rewardText"]; }
    static int Coins() { return CurrenciesController::Get(Currency::Type::Coins); }
    static Pool& CoinPool() {
        return *CurrenciesController::GetCurrency(Currency::Type::Coins)->Pool();
    }
    bool CountReaches(int n, double limit = 15.0) {
        return rig.runUntil([n] { return RewardText() == "+" + std::to_string(n); }, limit);
    }

    GameRig rig;
    std::vector<float> countPitches;
    std::vector<int> interstitialsAtCount;
};

TEST_F(CoinReward, RainsBesideTheFourSidesInTurnInTheOrderOfItsDraws) {
    rig.play(kStart);
    const glm::ivec2 size = LevelController::CurrentLevel()->Size();
    const float w = static_cast<float>(size.x), h = static_cast<float>(size.y);
    // Below the camera, but never below the roofs: over this small board the camera stands
    // less than 10 above the floor.
    const float altitude =
        std::max(CameraController::instance->Position().y - 10.f, CoinsRain::MIN_ALTITUDE);
    // Left, top, right, bottom: x from..to, z from..to, both ends included.
    const float ranges[4][4] = {{-3.f, 2.f, -3.f, h + 3.f},
                                {-3.f, w + 3.f, h - 2.f, h + 3.f},
                                {w - 2.f, w + 3.f, -3.f, h + 3.f},
                                {-3.f, w + 3.f, -3.f, 2.f}};
    constexpr std::uint64_t kSeed = 1234;
    gridlock::Random::global().setSeed(kSeed);
    CoinsRain::RainCoins(kReward, Currency::Type::Coins);

    gridlock::Random draws(kSeed);
    int launched = 0;
    for (const auto& member : CoinPool().pooledObjects) {
        if (!member || !member->activeSelf()) continue;
        const int i = launched++;
        SCOPED_TRACE("coin " + std::to_string(i));
        const float* r = ranges[i % 4];
        const float speed = 20.f + 20.f * draws.value();
        const float x = draws.range(r[0], r[1]);
        const float y = altitude + 20.f * draws.value();
        const float z = draws.range(r[2], r[3]);
        const float qx = draws.value(), qy = draws.value(), qz = draws.value(), qw = draws.value();
        const glm::quat rotation = glm::normalize(glm::quat(qw, qx, qy, qz));

        const glm::vec3 at = member->transform().position();
        EXPECT_NEAR(at.x, x, 1e-3f);
        EXPECT_NEAR(at.y, y, 1e-3f);
        EXPECT_NEAR(at.z, z, 1e-3f);
        EXPECT_NEAR(std::abs(glm::dot(member->transform().rotation(), rotation)), 1.f, 1e-4f);
        const Coin* coin = member->getComponent<Coin>();
        EXPECT_NEAR(coin->coinRigidbody->velocity().y, -speed, 1e-3f);
        EXPECT_FALSE(coin->collided || coin->forceEnabled || coin->triggerable);
    }
    EXPECT_EQ(launched, kReward);
}

TEST_F(CoinReward,
       CountsEveryArrivalWithARisingPitchAsksForTheInterstitialAndCreditsOnceOnContinue) {
    rig.play(kStartAndWin);
    EXPECT_FALSE(UITouchHandler::Enabled());
    ASSERT_TRUE(rig.runUntil([] { return GameRig::state()["winButtonsShown"] == true; }, 20.0));
    EXPECT_EQ(RewardText(), "+14");
    ASSERT_EQ(countPitches.size(), static_cast<std::size_t>(kReward));
    for (int k = 1; k <= kReward; ++k)
        EXPECT_NEAR(countPitches[static_cast<std::size_t>(k - 1)], 0.75f + 0.5f * k / kReward,
                    1e-5f)
            << k;
    EXPECT_FLOAT_EQ(countPitches.back(), 1.25f);
    EXPECT_EQ(interstitialsAtCount.back(), 0) << "nothing is asked for before the last coin";
    EXPECT_EQ(InterstitialRequests(), 1);
    EXPECT_EQ(Coins(), 0) << "the reward waits for the continue tap";

    ASSERT_TRUE(rig.runUntil([] { return UITouchHandler::Enabled(); }, 3.0));
    rig.harness().tap(kContinueTap);
    EXPECT_EQ(Coins(), kReward);
    rig.seconds(3.0);
    EXPECT_EQ(Coins(), kReward);
    EXPECT_EQ(GameRig::state()["currentLevelId"], 1);
    EXPECT_EQ(GameRig::state()["stage"], "play");
}

TEST_F(CoinReward, ACoinThatNeverReachesTheTriggerIsCountedTwoSecondsIntoItsPull) {
    rig.play(kStartAndWin);
    // Nothing can be caught: every coin gives up its pull.
    Environment().coinsGatherTrigger->transform().setPosition({0.f, -500.f, 0.f});
    gridlock::SceneObject* first = nullptr;
    for (const auto& member : CoinPool().pooledObjects)
        if (member && member->activeSelf()) {
            first = member.get();
            break;
        }
    ASSERT_TRUE(first);
    const Coin* coin = first->getComponent<Coin>();
    ASSERT_TRUE(rig.runUntil([coin] { return coin->forceEnabled; }, 10.0));
    const double pullStarted = gridlock::Time::time();
    ASSERT_TRUE(rig.runUntil([first] { return !first->activeSelf(); }, 5.0));
    // Two seconds of pull, then the 0.15 s shrink before it is counted.
    EXPECT_NEAR(gridlock::Time::time() - pullStarted, 2.15, 0.06);
    ASSERT_TRUE(CountReaches(kReward));
    // The interstitial comes in between (two seconds to its first check, then the ad).
    EXPECT_TRUE(rig.runUntil([] { return GameRig::state()["winButtonsShown"] == true; }, 10.0));
    EXPECT_EQ(RewardText(), "+14") << "each coin is counted once";
}

// Coins that never touch the floor (fallen past it, come to rest on a roof) or that are
// switched off under their flight are still counted, each once, and the buttons come.
TEST_F(CoinReward, EveryCoinIsCountedOnceInBoundedTimeWhateverHappensToIt) {
    rig.play(kStartAndWin);
    std::vector<gridlock::SceneObject*> falling;
    for (const auto& member : CoinPool().pooledObjects)
        if (member && member->activeSelf()) falling.push_back(member.get());
    ASSERT_EQ(falling.size(), static_cast<std::size_t>(kReward));
    const double launched = gridlock::Time::time();
    // Half of them under the floor, where nothing stops their fall; one switched off.
    for (std::size_t i = 0; i < falling.size() / 2; ++i)
        falling[i]->transform().setPosition({1.f, -50.f, 1.f});
    gridlock::SceneObject* switchedOff = falling.back();
    switchedOff->setActive(false);
    const Coin* underTheFloor = falling.front()->getComponent<Coin>();

    ASSERT_TRUE(rig.runUntil([underTheFloor] { return underTheFloor->forceEnabled; }, 5.0));
    EXPECT_NEAR(gridlock::Time::time() - launched, Coin::LANDING_TIMEOUT + Coin::PULL_DELAY, 0.1)
        << "pulled in as if it had landed";
    ASSERT_TRUE(CountReaches(kReward, Coin::COUNT_TIMEOUT + 1.0));
    EXPECT_LE(gridlock::Time::time() - launched, Coin::COUNT_TIMEOUT + 0.1);
    // The interstitial comes in between (two seconds to its first check, then the ad).
    EXPECT_TRUE(rig.runUntil([] { return GameRig::state()["winButtonsShown"] == true; }, 10.0));
    rig.seconds(Coin::COUNT_TIMEOUT);
    EXPECT_EQ(RewardText(), "+14") << "no coin is counted twice";
}

TEST_F(CoinReward, ARewardRaisedWhileTheScreenIsUpDecidesAgainWhenTheCountReachesIt) {
    rig.play(kStartAndWin);
    ASSERT_TRUE(rig.runUntil([] { return InterstitialRequests() == 1; }, 15.0));
    // What the ad orchestrator does after a rewarded interstitial.
    CoinsRain::RainBonusCoins(40, 10);
    EXPECT_EQ(Environment().winAmountOfCoins, kReward + 10);
    ASSERT_TRUE(CountReaches(kReward + 40, 20.0));
    EXPECT_EQ(InterstitialRequests(), 2) << "once at 14, once at 24, never past it";
    EXPECT_EQ(interstitialsAtCount[kReward + 10 - 1], 1);
    EXPECT_EQ(interstitialsAtCount[kReward + 10], 2);
}

TEST_F(CoinReward, ASkippedLevelShowsTheButtonsAtOnceWithoutAnInterstitial) {
    rig.play(kStart);
    GameController::SkipLevel();
    ASSERT_TRUE(CountReaches(kReward));
    EXPECT_TRUE(Environment().EnvironmentWinPanel()->getX3Button->object().activeSelf());
    EXPECT_FALSE(GameController::skipp);
    EXPECT_EQ(InterstitialRequests(), 0);
}

TEST_F(CoinReward, TheTripleRewardRainsFourTimesMoreCreditsAtOnceAndAgainWhenCountedThenMovesOn) {
    rig.play(kStartAndWin);
    ASSERT_TRUE(rig.runUntil([] { return GameRig::state()["winButtonsShown"] == true; }, 20.0));
    Environment().GetX3Click();
    EXPECT_EQ(Coins(), 0) << "nothing before the video is watched";
    ASSERT_TRUE(RewardGranted([] { return Environment().additionalCoinsAnimation; }));
    EXPECT_EQ(Environment().winAmountOfCoins, 5 * kReward);
    EXPECT_EQ(Coins(), 5 * kReward);
    EXPECT_FALSE(UITouchHandler::Enabled());
    int falling = 0;
    for (const auto& member : CoinPool().pooledObjects)
        falling += member && member->activeSelf();
    EXPECT_EQ(falling, 4 * kReward);

    ASSERT_TRUE(CountReaches(5 * kReward, 20.0));
    EXPECT_EQ(Coins(), 10 * kReward);
    EXPECT_EQ(GameRig::state()["currentLevelId"], 1);
    EXPECT_EQ(InterstitialRequests(), 1) << "the triple reward's count asks for no ad";
}

TEST_F(CoinReward, AVideoWatchedWhileTheEnvironmentWasReplacedStillGrantsTheTripleReward) {
    rig.play(kStartAndWin);
    ASSERT_TRUE(rig.runUntil([] { return GameRig::state()["winButtonsShown"] == true; }, 20.0));
    Environment().GetX3Click();
    // Another environment skin picked while the video plays: the old environment is gone.
    LevelController::ResetEnvironment();
    rig.frames(1);
    ASSERT_TRUE(RewardGranted([] { return Environment().additionalCoinsAnimation; }));
    EXPECT_EQ(Coins(), 5 * kReward);
    EXPECT_EQ(Environment().winAmountOfCoins, 5 * kReward);
    EXPECT_TRUE(Environment().additionalCoinsAnimation);
}

TEST_F(CoinReward, ATouchOnTheTripleRewardButtonAsksForTheVideoAndDoesNotContinue) {
    rig.play(kStartAndWin);
    ASSERT_TRUE(rig.runUntil([] { return GameRig::state()["winButtonsShown"] == true; }, 20.0));
    ASSERT_TRUE(rig.runUntil([] { return UITouchHandler::Enabled(); }, 3.0));
    EnvironmentWinPanel& panel = *Environment().EnvironmentWinPanel();
    const glm::vec3 centre =
        panel.buttonCollider->transform().transformPoint(panel.buttonCollider->center());
    rig.harness().tap(GameRig::screenPoint(centre));
    rig.seconds(1.0);
    EXPECT_EQ(GameRig::state()["stage"], "win") << "a press on the button is not a continue tap";
    EXPECT_EQ(Coins(), 0);
    EXPECT_EQ(AdsManager::instance->Counts(gridlock::AdNetwork::AdMob, AdFormat::Rewarded).requests,
              1)
        << "the button asked for no rewarded video";
    ASSERT_TRUE(RewardGranted([] { return Environment().additionalCoinsAnimation; }));
    EXPECT_EQ(Environment().winAmountOfCoins, 5 * kReward);
}

TEST_F(CoinReward, AnEnvironmentReplacedDuringTheShowerGoesOnCountingToTheButtons) {
    rig.play(kStartAndWin);
    ASSERT_TRUE(CountReaches(3));
    LevelController::ResetEnvironment();  // another environment skin, picked mid-shower
    EXPECT_GE(Environment().collectedAmount, 3);
    EXPECT_TRUE(rig.runUntil([] { return GameRig::state()["winButtonsShown"] == true; }, 20.0));
    EXPECT_EQ(RewardText(), "+" + std::to_string(kReward));
}

}  // namespace
}  // namespace Kestrel::boardtest
