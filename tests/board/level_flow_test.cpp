// Whole levels played through the scenario runner: the first tap, the solver's solution of
// every shipped level in its fewest swipes, the win and the continue to the next level, and
// what the scenario's solve says of a board it cannot clear.

#include <algorithm>
#include <limits>

#include "game/level/level_loader.h"
#include "game/level/level_solver.h"
#include "game/level_controller.h"
#include "game_rig.h"
#include "platform/io/preference_store.h"

namespace Kestrel::boardtest {
namespace {

constexpr const char* kStartThenPlay = R"(
wait 3
state
tap 360 640
wait 2
state
)";

TEST(LevelFlow, FirstTapStartsTheLevel) {
    GameRig rig;
    auto states = rig.play(kStartThenPlay);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["stage"], "start");
    EXPECT_EQ(states[0]["cars"].size(), 0u) << "no cars before the first tap";
    EXPECT_EQ(states[0]["levelText"], "LEVEL 1");
    EXPECT_EQ(states[1]["stage"], "play");
    EXPECT_EQ(states[1]["cars"].size(), 3u);
    // The first level walks the player through: its first step's car alone is interactable.
    EXPECT_EQ(states[1]["tutorialStep"], 0);
    for (const auto& car : states[1]["cars"])
        EXPECT_EQ(car["interactable"], car["index"] == 1) << car;
}

// The shipped levels, as level files (name -> text) in play order.
std::vector<std::pair<std::string, std::string>> ShippedLevelFiles() {
    const fs::path folder = gridlock::AssetFolder::root() / "levels";
    std::ifstream in(folder / "database.json");
    const nlohmann::json db = nlohmann::json::parse(in);
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& name : db["levels"]) {
        std::ifstream level(folder / name.get<std::string>());
        std::stringstream text;
        text << level.rdbuf();
        files.emplace_back(name.get<std::string>(), text.str());
    }
    return files;
}

// Every shipped level, a few to a game so that the games run side by side: the scenario's
// solve wins it in the fewest swipes the solver finds, and a tap continues to the next.
constexpr int kLevelsPerGame = 5;
class ShippedLevels : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevels, AreWonBySolvingThemInTheirFewestSwipesAndContinuing) {
    const auto shipped = ShippedLevelFiles();
    const int first = GetParam() * kLevelsPerGame;
    if (first >= static_cast<int>(shipped.size())) GTEST_SKIP() << "no levels from " << first + 1;
    LevelDatabase db;
    auto error = LevelLoader::Load(gridlock::AssetFolder::root(), db);
    ASSERT_FALSE(error) << error->message();
    const int count = std::min(kLevelsPerGame, static_cast<int>(shipped.size()) - first);
    std::vector<std::pair<std::string, std::string>> files(shipped.begin() + first,
                                                           shipped.begin() + first + count);
    GameRig rig(files);
    std::string script = "wait 3\ntap 360 640\nwait 2\n";
    // The coin shower is counted, the interstitial slot is served and the buttons come in
    // before a tap continues.
    for (int i = 0; i < count; ++i)
        script += "state\nsolve\nwait 20\nstate\ntap 360 640\nwait 4\n";
    script += "state\n";
    auto states = rig.play(script);
    ASSERT_EQ(states.size(), 2u * static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        const std::string name = "level " + std::to_string(first + i + 1);
        const auto& before = states[2 * static_cast<std::size_t>(i)];
        const auto& won = states[2 * static_cast<std::size_t>(i) + 1];
        EXPECT_EQ(before["stage"], "play") << name;
        EXPECT_EQ(before["currentLevelId"], i) << name;
        EXPECT_EQ(won["stage"], "win") << name << ": " << won;
        EXPECT_EQ(won["cars"].size(), 0u) << name;
        EXPECT_TRUE(won["winButtonsShown"]) << name;
        const LevelSolver::Result best =
            LevelSolver::Solve(db.levels[static_cast<std::size_t>(first + i)]);
        ASSERT_EQ(best.verdict, LevelSolver::Verdict::Solved) << name;
        EXPECT_EQ(won["swipes"], best.solution.Swipes()) << name;
        EXPECT_EQ(won["coins"], before["coins"])
            << "the reward is credited on continue, not before";
        if (i + 1 < count) {
            // The fourth slot of the rotation rains 40 more coins and adds 10 to the reward
            // (the panel counts all the coins, the continue tap credits the reward), and the
            // count of the raised reward asks for the next slot at once: the fourth, seventh,
            // tenth... win of a game.
            const bool bonus = i > 0 && i % 3 == 0;
            const int reward =
                std::stoi(won["rewardText"].get<std::string>().substr(1)) - (bonus ? 30 : 0);
            EXPECT_EQ(states[2 * static_cast<std::size_t>(i) + 2]["coins"],
                      won["coins"].get<int>() + reward)
                << name;
        }
    }
    const auto& last = states.back();
    EXPECT_EQ(last["currentLevelId"], count);
    EXPECT_EQ(last["stage"], "play");
}

// Nine games of five: the 45 shipped levels (a group past the end is skipped).
INSTANTIATE_TEST_SUITE_P(FiveAGame, ShippedLevels, ::testing::Range(0, 9));

TEST(ScenarioSolve, SaysWhenTheBoardCannotBeCleared) {
    // Walled in at both ends: the scenario's solve says so and fails the script.
    GameRig rig({{"walled.json",
                  LevelText(4, 5, {{"car2", 1, 1, 0}}, {{"cone", 1, 0, 0}, {"cone", 1, 3, 0}})}});
    ScenarioRunner runner;
    std::istringstream in("wait 3\ntap 360 640\nwait 2\nsolve\n");
    std::string error;
    ASSERT_TRUE(runner.Load(in, error)) << error;
    std::ostringstream out, err;
    EXPECT_EQ(runner.Run(rig.harness().engine(), out, err), 1);
    EXPECT_NE(err.str().find("solve: the board cannot be cleared from here"), std::string::npos)
        << err.str();
}

TEST(ScenarioSolve, WaitsForAGateToGoDownWhenTheWayOutIsThroughIt) {
    // The car's only way out is through the gate: solve waits for it to sink, then drives.
    GameRig rig({{"gate.json",
                  LevelText(3, 5, {{"car2", 1, 1, 0}}, {{"gate", 1, 0, 0}, {"cone", 1, 3, 0}})}});
    auto states = rig.play("wait 3\ntap 360 640\nwait 2\nsolve\nwait 1\nstate\n");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["stage"], "win") << states[0];
    EXPECT_EQ(states[0]["swipes"], 1);
}

// The task counts live in the preference store, which anything may have written. One game per
// case: each runs in a process of its own.
struct StoredTaskCounts {
    int task, days;  // stored before the level
    int taskAfter, daysAfter;
};

class TaskCounts : public testing::TestWithParam<StoredTaskCounts> {};

TEST_P(TaskCounts, FromTheStoreNeverOverflow) {
    const StoredTaskCounts& c = GetParam();
    GameRig rig;
    gridlock::Preferences::setInt("task", c.task);
    gridlock::Preferences::setInt("TaskingAppDaysCompleted", c.days);
    auto states = rig.play("wait 3\ntap 360 640\nwait 2\nsolve\nwait 12\nstate\n");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["stage"], "win");
    EXPECT_EQ(gridlock::Preferences::getInt("task", -1), c.taskAfter);
    EXPECT_EQ(gridlock::Preferences::getInt("TaskingAppDaysCompleted", -1), c.daysAfter);
}

constexpr int kLargest = std::numeric_limits<int>::max();
INSTANTIATE_TEST_SUITE_P(LevelFlow, TaskCounts,
                         testing::Values(
                             // A level count outside 0..9 starts again.
                             StoredTaskCounts{kLargest, 5, 1, 5}, StoredTaskCounts{-3, 5, 1, 5},
                             // The tenth level completes a day; the days stop at the top.
                             StoredTaskCounts{9, kLargest, 0, kLargest}));

TEST(ScenarioScript, ABadLineStopsTheScriptWithItsNumber) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"wait 1\njump 3\n", "line 2: unknown command \"jump\""},
        {"# a comment\n\ntap 10\n", "line 3: \"tap\" takes 2 argument(s), got 1"},
        {"wait -1\n", "line 1: wait needs seconds from 0 to 86400"},
        // Longer waits would overflow the runner's frame count.
        {"wait 1e30\n", "line 1: wait needs seconds from 0 to 86400"},
        {"drag 1 2 3 4 1e12\n", "line 1: drag needs seconds from 0 to 86400"},
        {"swipe-car 0 sideways\n", "line 1: swipe-car needs up, down, left or right"},
        {"await soon 3\n",
         "line 1: await needs win-buttons, input, play, win or start, got \"soon\""},
        {"await input -1\n", "line 1: await needs seconds from 0 to 86400"},
        {"await input 1e30\n", "line 1: await needs seconds from 0 to 86400"},
    };
    for (const auto& c : cases) {
        ScenarioRunner runner;
        std::istringstream in(c.script);
        std::string error;
        EXPECT_FALSE(runner.Load(in, error)) << c.script;
        EXPECT_EQ(error, c.error);
    }
}

// A wait runs the frames of its time on the 1/60 s clock, no more: decimals such as 0.05 are a
// hair over their frame count and must not round up to another frame.
TEST(ScenarioScript, AWaitRunsExactlyTheFramesOfItsTime) {
    GameRig rig;
    auto states = rig.play(
        "state\nwait 0.05\nstate\nwait 0.1\nstate\nwait 1\nstate\nwait 0\nstate\n"
        "wait 0.01\nstate\nwait 0.7\nstate\n");
    ASSERT_EQ(states.size(), 7u);
    const int expected[] = {3, 6, 60, 0, 1, 42};
    for (std::size_t i = 0; i + 1 < states.size(); ++i)
        EXPECT_EQ(states[i + 1]["frame"].get<int>() - states[i]["frame"].get<int>(), expected[i])
            << "wait number " << i + 1;
}

TEST(LevelReward, TwoCoinsACarWithinFourteenToTwentyFiveByTheLevelsParity) {
    const struct {
        int cars, currentLevelId, reward;
    } cases[] = {{3, 0, 14},  {3, 1, 15},  {7, 4, 14},  {8, 3, 16},
                 {12, 0, 24}, {12, 5, 24}, {13, 0, 24}, {13, 1, 25}};
    for (const auto& c : cases) {
        Level level;
        level.movableObjects.resize(static_cast<std::size_t>(c.cars));
        EXPECT_EQ(LevelController::RewardFor(level, c.currentLevelId), c.reward)
            << c.cars << " cars on level id " << c.currentLevelId;
    }
}

}  // namespace
}  // namespace Kestrel::boardtest
