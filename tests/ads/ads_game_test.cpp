// The orchestrator in the whole game: the interstitial slots of five won levels with the
// rotation's bonus shower, an offline win, and rewarded completions that meet a level won
// meanwhile or a game scene gone.

#include <gtest/gtest.h>

#include <string>

#include "ads/ads_manager.h"
#include "board/game_rig.h"
#include "board/movable_controller.h"
#include "game/environment_controller.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game/level_objects_spawner.h"
#include "game/ui_game.h"
#include "platform/core/engine.h"
#include "platform/io/preference_store.h"
#include "platform/io/settings.h"

namespace Kestrel::boardtest {
namespace {

using gridlock::AdNetwork;
using Stage = MovableController::FinishSnap::FinishStage;

// Reads one request counter out of a state dump. The keys must exist, since looking up a missing
// key in a const json object is not allowed and does not yield zero.
int Requests(const nlohmann::json& state, const char* network, const char* format) {
    return state["ads"][network][format]["requests"].get<int>();
}

// Plays five levels by script and compares the dumps taken on each win screen with the rotation's
// expected totals, then checks the coins shown on the panel against those credited.
TEST(AdsInTheGame, FiveWinsServeTheRotationAndTheFourthRainsFortyMoreCoinsForTenMore) {
    GameRig rig;
    std::string script = "wait 3\ntap 360 640\nawait play 5\nawait input 5\n";
    for (int i = 0; i < 5; ++i)
        script +=
            "state\nsolve\nawait win-buttons 40\nawait no-ad 5\nawait input 5\nstate\n"
            "tap 360 120\nawait play 5\nawait input 5\n";
    // The script dumps the state twice per level, before solving and on the win screen, so win i
    // is at index 2i + 1 and the next level's start at 2i + 2.
    const auto states = rig.play(script);
    ASSERT_EQ(states.size(), 10u);
    struct Slot {
        int admob, meta, pylon, rewardedInterstitial;
    };
    // The fourth slot raises the reward, and the count of the raised reward asks for the next
    // slot (AdMob's) on the same win screen.
    const Slot after[] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 1, 1, 0}, {2, 1, 1, 1}, {2, 2, 1, 1}};
    // The rows are running totals, not single requests. Since the fourth win also uses up the
    // AdMob slot, taking that column from 1 to 2, the fifth win asks Meta, whose column goes to 2.
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("win " + std::to_string(i + 1));
        const auto& won = states[2u * static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(Requests(won, "admob", "interstitial"), after[i].admob);
        EXPECT_EQ(Requests(won, "meta", "interstitial"), after[i].meta);
        EXPECT_EQ(Requests(won, "pylon", "interstitial"), after[i].pylon);
        EXPECT_EQ(Requests(won, "admob", "rewardedInterstitial"), after[i].rewardedInterstitial);
        EXPECT_FALSE(won["ads"]["clickBlocker"]);
        const int reward = LevelController::RewardFor(
            *GameController::LevelDatabase().GetLevel(won["actualLevelId"]), i);
        // The panel's text starts with a plus sign, which is cut off before parsing: "+14" becomes
        // 14.
        const int shown = std::stoi(won["rewardText"].get<std::string>().substr(1));
        // Coins are read from the dump after the win screen, once the next level is up. The last
        // win has no such dump (index 10 of 10) and falls back to its own; only the fourth win,
        // reading index 8, uses the value.
        const int credited = states[2u * static_cast<std::size_t>(i) + 2 < states.size()
                                        ? 2u * static_cast<std::size_t>(i) + 2
                                        : 2u * static_cast<std::size_t>(i) + 1]["coins"]
                                 .get<int>();
        // The two figures differ by design of the bonus: the panel counts all 40 coins that rain,
        // while the balance grows by only 10 beyond the level's reward.
        if (i == 3) {
            EXPECT_EQ(shown, reward + 40) << "the bonus shower is counted on the panel";
            EXPECT_EQ(credited - won["coins"].get<int>(), reward + 10);
        } else {
            EXPECT_EQ(shown, reward);
        }
    }
}

TEST(AdsInTheGame, AnOfflineWinLeavesTheButtonsHiddenAndShowsThePopup) {
    GameRig rig;
    rig.play("wait 3\ntap 360 640\nawait play 5\nawait input 5\nsolve\n");
    // The connection goes while the coins rain (the popup would take the swipes before).
    gridlock::Settings::set("network.reachability", "none");
    // Long enough for the rest of the coin shower and for a ten-second give-up to have passed, so
    // buttons still hidden are not merely late.
    rig.seconds(25.0);
    const auto state = GameRig::state();
    EXPECT_EQ(state["stage"], "win");
    EXPECT_FALSE(state["winButtonsShown"]);
    EXPECT_TRUE(state["ads"]["notInternetPopup"]);
    EXPECT_FALSE(state["ads"]["clickBlocker"]);
    // The slot is counted as asked for although no load is started without a connection.
    EXPECT_EQ(state["ads"]["admob"]["interstitial"]["requests"], 1);
    EXPECT_EQ(state["ads"]["admob"]["interstitial"]["loads"], 0);
}

// A skip granted while the last car drives off, in both orders: the level is won once.
class SkipDuringTheDriveOff : public ::testing::TestWithParam<bool> {};

TEST_P(SkipDuringTheDriveOff, WinsTheLevelOnce) {
    const bool carArrivesFirst = GetParam();
    // A single car makes its departure the whole solution, so the level is won by that one drive.
    GameRig rig({{"a.json", LevelText(6, 6, {{"car2", 2, 2, 0}})}});
    rig.startLevel();
    gridlock::Ref<MovableController> car = LevelObjectsSpawner::GetCar(0);
    rig.dragCar(0, {0.f, 120.f});
    // FINISHING is the window under test: the car is on its way out, but the win has not yet been
    // declared.
    ASSERT_TRUE(rig.runUntil([&] { return car->finishSnap.stage == Stage::FINISHING; }, 15.0));
    // In this order the skip comes after the car's own win has been declared; in the other it
    // comes while the car is still driving and the car arrives at a level already won.
    if (carArrivesFirst) {
        ASSERT_TRUE(rig.runUntil([] { return GameController::WinStage; }, 15.0));
    }
    GameController::SkipLevel();  // the rewarded video's completion
    // Covers the coin shower, the buttons and, when the skip came first, the car's late arrival,
    // so a second win would show in the checks below.
    rig.seconds(20.0);
    const auto state = GameRig::state();
    EXPECT_EQ(state["stage"], "win");
    EXPECT_EQ(state["rewardText"], "+14") << "one coin shower";
    EXPECT_EQ(LevelController::Environment()->winAmountOfCoins, 14);
    EXPECT_EQ(gridlock::Preferences::getInt("task"), 1) << "counted once for the task programme";
    EXPECT_TRUE(state["winButtonsShown"]);
    EXPECT_FALSE(GameController::skipp);
    // The order decides who wins the level: the car's ordinary win takes the first interstitial
    // slot, AdMob's, and the later skip adds none.
    const int slots = Requests(state, "admob", "interstitial");
    EXPECT_EQ(slots, carArrivesFirst ? 1 : 0) << "a skipped level asks for no interstitial";
}

INSTANTIATE_TEST_SUITE_P(Orders, SkipDuringTheDriveOff, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& order) {
                             // The text becomes part of the test's name, where googletest accepts
                             // only letters, digits and underscores.
                             return order.param ? "CarArrivesFirst" : "SkipFirst";
                         });

TEST(AdsInTheGame, ARewardThatArrivesAfterTheGameSceneWentChangesNothing) {
    GameRig rig;
    rig.startLevel();
    // The cast gives null if the current interface is of another type, which the assertion catches
    // before the button is pressed.
    auto* hud = dynamic_cast<UIGame*>(&GameController::GameUI());
    ASSERT_TRUE(hud);
    hud->SkipButton();
    ASSERT_TRUE(AdsManager::instance);
    EXPECT_TRUE(AdsManager::instance->ClickBlockerUp());
    gridlock::Engine::current().loadScene(1);  // a new game scene while the ad is awaited
    rig.frames(2);
    // Waits for the completion itself, so the checks below speak of a reward that did arrive and
    // not of an ad still pending.
    ASSERT_TRUE(rig.runUntil(
        [] {
            return AdsManager::instance->Counts(AdNetwork::AdMob, AdFormat::Rewarded).completions ==
                   1;
        },
        20.0));
    rig.seconds(2.0);
    EXPECT_FALSE(AdsManager::instance->ClickBlockerUp());
    EXPECT_FALSE(GameController::WinStage) << "the new game scene's level was not skipped";
}

}  // namespace
}  // namespace Kestrel::boardtest
