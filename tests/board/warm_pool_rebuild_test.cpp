// Building a level again from pools that have warmed up takes every car and obstacle from
// them: no scene object is created, and the board comes back as the level file has it.

#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game/level_objects_spawner.h"
#include "game_rig.h"
#include "platform/core/scene_object.h"

namespace Kestrel::boardtest {
namespace {

using gridlock::SceneObject;

// Reads the counter of created scene objects before and after a board is built, once by replaying
// a level and once by continuing to the next. Each test first plays a level, so the pools have
// already supplied the kinds needed, and only then takes the starting count. The second level
// differs from the first in size, cells and angle, but not in its kinds of car and obstacle.
TEST(WarmPools, ReplayAfterACarHasLeftCreatesNoSceneObject) {
    GameRig rig({{"a.json",
                  LevelText(6, 6, {{"car2", 1, 2, 0}, {"car3", 5, 4, 90}}, {{"cone", 4, 0, 0}})}});
    rig.startLevel();
    rig.dragCar(0, {0.f, 120.f});
    // Waiting for the car to go makes the replay bring back one car that had left as well as one
    // still standing.
    ASSERT_TRUE(rig.runUntil([] { return LevelObjectsSpawner::MovablesCount() == 1; }));

    const auto before = SceneObject::createdCount();
    GameController::ReplayLevel();
    rig.frames(1);
    ASSERT_TRUE(rig.runUntil([] { return !LevelController::isReplaying; }, 5.0));
    EXPECT_EQ(SceneObject::createdCount(), before);

    const auto state = GameRig::state();
    ASSERT_EQ(state["cars"].size(), 2u) << state;
    EXPECT_EQ(state["cars"][0]["cell"], nlohmann::json::array({1, 2}));
    EXPECT_EQ(state["cars"][1]["cell"], nlohmann::json::array({5, 4}));
    EXPECT_EQ(state["obstacles"].size(), 1u);
}

TEST(WarmPools, ContinuingToALevelOfTheSameKindsCreatesNoSceneObject) {
    GameRig rig({{"a.json", LevelText(5, 5, {{"car2", 1, 1, 0}}, {{"cone", 3, 3, 0}})},
                 {"b.json", LevelText(5, 6, {{"car2", 3, 4, 90}}, {{"cone", 0, 0, 0}})}});
    rig.play("wait 3\ntap 360 640\nwait 2\nsolve\nwait 3\n");
    ASSERT_TRUE(GameController::WinStage) << GameRig::state();
    ASSERT_TRUE(rig.runUntil([] { return GameRig::state()["winButtonsShown"] == true; }))
        << GameRig::state();

    // Taken only once the win buttons show, so that objects made for the win itself are not
    // counted against building the next level.
    const auto before = SceneObject::createdCount();
    rig.harness().tap({360.f, 640.f});
    rig.seconds(3.0);
    EXPECT_EQ(SceneObject::createdCount(), before);

    const auto state = GameRig::state();
    EXPECT_EQ(state["stage"], "play");
    EXPECT_EQ(state["currentLevelId"], 1);
    ASSERT_EQ(state["cars"].size(), 1u) << state;
    EXPECT_EQ(state["cars"][0]["cell"], nlohmann::json::array({3, 4}));
    ASSERT_EQ(state["obstacles"].size(), 1u) << state;
    EXPECT_EQ(state["obstacles"][0]["cell"], nlohmann::json::array({0, 0}));
}

}  // namespace
}  // namespace Kestrel::boardtest
