// The game in windows of any shape, as the scenario runner plays it headless: a window wider
// than the game supports shows a centred screen of the widest shape it does, the camera frames
// the board on that screen, taps are window pixels mapped into it, taps on the bars beside it
// reach nothing, and the level is won up to its buttons.

#include "game_rig.h"

#include "game/level/level.h"
#include "game/level_controller.h"

namespace Kestrel::boardtest {
namespace {

struct WindowCase {
    glm::ivec2 window;
    std::vector<float> screen;  // x, y, width, height in the window
};

class AnyWindow : public testing::TestWithParam<WindowCase> {};

// One game a process: each shape is a test of its own.
INSTANTIATE_TEST_SUITE_P(
    Shapes, AnyWindow,
    testing::Values(WindowCase{{1280, 720}, {428, 0, 424, 720}},    // small: a phone's shape
                    WindowCase{{1920, 1080}, {555, 0, 810, 1080}},  // large: a 3:4 tablet's
                    WindowCase{{1024, 1024}, {128, 0, 768, 1024}},
                    WindowCase{{800, 1280}, {0, 0, 800, 1280}},  // supported shapes fill it
                    WindowCase{{720, 1280}, {0, 0, 720, 1280}}),
    [](const testing::TestParamInfo<WindowCase>& shape) {
        return std::to_string(shape.param.window.x) + "x" + std::to_string(shape.param.window.y);
    });

// The start screen in the menu framing: the camera fits the board to the screen's width (not
// the window's), centred on the screen.
TEST_P(AnyWindow, TheCameraFramesTheBoardOnTheScreen) {
    const WindowCase& c = GetParam();
    GameRig rig({}, c.window);
    auto states = rig.play("wait 3\nstate\n");
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["stage"], "start");
    EXPECT_EQ(states[0]["window"], nlohmann::json::array({c.window.x, c.window.y}));
    EXPECT_EQ(states[0]["screen"].get<std::vector<float>>(), c.screen);
    const Level* level = LevelController::CurrentLevel();
    ASSERT_TRUE(level);
    const float w = static_cast<float>(level->size.x), h = static_cast<float>(level->size.y);
    const glm::vec2 left = GameRig::screenPoint({0.f, 0.f, h / 2.f});
    const glm::vec2 right = GameRig::screenPoint({w, 0.f, h / 2.f});
    EXPECT_NEAR((left.x + right.x) / 2.f, c.screen[2] / 2.f, 1.f);
    // The board's share of the screen's width is the same in every shape: the menu framing
    // fits the board's 4 cells and 5 more across the screen.
    EXPECT_NEAR((right.x - left.x) / c.screen[2], 4.f / 9.f, 0.002f);
    for (glm::vec3 corner :
         {glm::vec3(0, 0, 0), glm::vec3(w, 0, 0), glm::vec3(0, 0, h), glm::vec3(w, 0, h)}) {
        const glm::vec2 p = GameRig::screenPoint(corner);
        SCOPED_TRACE(testing::Message()
                     << "corner " << corner.x << "," << corner.z << " at " << p.x << "," << p.y);
        EXPECT_GT(p.x, 0.f);
        EXPECT_LT(p.x, c.screen[2]);
        EXPECT_GT(p.y, 0.f);
        EXPECT_LT(p.y, c.screen[3]);
    }
}

// Taps are window pixels: one on a bar beside the screen reaches nothing, one in the screen
// starts the level, which is won up to its buttons and continued.
TEST_P(AnyWindow, TapsInTheScreenPlayTheLevelAndTapsOnTheBarsReachNothing) {
    const WindowCase& c = GetParam();
    GameRig rig({}, c.window);
    const bool bars = c.screen[0] > 0.f;
    const std::string middle = " " + std::to_string(c.window.y / 2) + "\n";
    const std::string centre = "tap " + std::to_string(c.window.x / 2) + middle;
    std::string script = "wait 3\n";
    if (bars)
        script += "tap " + std::to_string(static_cast<int>(c.screen[0]) / 2) + middle + "tap " +
                  std::to_string(c.window.x - static_cast<int>(c.screen[0]) / 2) + middle +
                  "wait 2\nstate\n";
    script += centre + "wait 2\nstate\nsolve\nwait 12\nstate\n" + centre + "wait 3\nstate\n";
    auto states = rig.play(script);
    ASSERT_EQ(states.size(), bars ? 4u : 3u);
    if (bars) {
        EXPECT_EQ(states.front()["stage"], "start") << "taps on the bars reach nothing";
        states.erase(states.begin());
    }
    EXPECT_EQ(states[0]["stage"], "play");
    EXPECT_EQ(states[1]["stage"], "win");
    EXPECT_TRUE(states[1]["winButtonsShown"]) << states[1];
    EXPECT_EQ(states[2]["levelText"], "LEVEL 2");
    EXPECT_EQ(states[2]["stage"], "play");
}

}  // namespace
}  // namespace Kestrel::boardtest
