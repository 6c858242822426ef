// Every shipped level won, counted and continued on screens of several shapes, with several
// seeds of the coin shower: the win panel's buttons come each time. The shower's coins fall
// from a height that follows the camera, and the camera stands nearer on wider screens, so
// a shape the game was not tried on once froze the win screen with coins that never landed.

#include <ostream>
#include <string>
#include <tuple>

#include "game/level/level.h"
#include "game/level/level_loader.h"
#include "game/level_controller.h"
#include "game_rig.h"
#include "platform/core/random.h"

namespace Kestrel::boardtest {
namespace {

struct Shape {
    int width, height;
};
void PrintTo(const Shape& s, std::ostream* os) {
    *os << s.width << "x" << s.height;
}

class EveryShippedLevel : public ::testing::TestWithParam<std::tuple<Shape, int>> {};

TEST_P(EveryShippedLevel, IsWonAndItsButtonsComeOnThisScreen) {
    const auto [shape, seed] = GetParam();
    GameRig rig({}, {shape.width, shape.height});
    gridlock::Random::global().setSeed(static_cast<std::uint64_t>(seed));
    const std::string centre =
        std::to_string(shape.width / 2) + " " + std::to_string(shape.height / 2);
    // Low on the screen, under the board and the triple-reward button: a continue tap.
    const std::string below =
        std::to_string(shape.width / 2) + " " + std::to_string(shape.height / 12);

    std::string script = "wait 2\ntap " + centre + "\nawait play 5\nawait input 5\n";
    LevelDatabase shipped;
    ASSERT_FALSE(LevelLoader::Load(gridlock::AssetFolder::root(), shipped));
    const int levels = shipped.LevelsCount();
    ASSERT_GT(levels, 0);
    for (int i = 0; i < levels; ++i)
        script += "state\nsolve\nawait win-buttons 20\nawait input 5\nstate\ntap " + below +
                  "\nawait play 5\nawait input 5\n";
    script += "state\n";
    const auto states = rig.play(script);
    ASSERT_EQ(states.size(), 2u * static_cast<std::size_t>(levels) + 1);
    for (int i = 0; i < levels; ++i) {
        const auto& before = states[2u * static_cast<std::size_t>(i)];
        const auto& won = states[2u * static_cast<std::size_t>(i) + 1];
        const auto& next = states[2u * static_cast<std::size_t>(i) + 2];
        EXPECT_EQ(before["currentLevelId"], i);
        EXPECT_TRUE(won["winButtonsShown"]) << "level " << i + 1 << ": " << won;
        // The rotation's rewarded interstitial rains 40 more coins and adds 10 to the reward;
        // the count of the raised reward asks for the next slot: the 4th, 7th, 10th... win.
        const bool bonus = i > 0 && i % 3 == 0;
        const int reward =
            LevelController::RewardFor(shipped.levels[static_cast<std::size_t>(i)], i) +
            (bonus ? 10 : 0);
        EXPECT_EQ(won["rewardText"], "+" + std::to_string(reward + (bonus ? 30 : 0)))
            << "level " << i + 1;
        EXPECT_EQ(next["coins"], won["coins"].get<int>() + reward) << "level " << i + 1;
    }
    EXPECT_EQ(states.back()["currentLevelId"], levels);
}

std::string Name(const ::testing::TestParamInfo<std::tuple<Shape, int>>& info) {
    const auto [shape, seed] = info.param;
    return std::to_string(shape.width) + "x" + std::to_string(shape.height) + "_seed" +
           std::to_string(seed);
}

INSTANTIATE_TEST_SUITE_P(Screens, EveryShippedLevel,
                         ::testing::Combine(::testing::Values(Shape{720, 1280}, Shape{800, 1280},
                                                              Shape{768, 1024}, Shape{1536, 2048},
                                                              Shape{1280, 720}),
                                            ::testing::Values(7, 107, 1007)),
                         Name);

}  // namespace
}  // namespace Kestrel::boardtest
