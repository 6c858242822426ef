// Obstacles struck by cars: the reaction chosen by the side that was hit, no second reaction
// while one is running, and a moving gate that never closes onto a car.

#include <string>

#include "board/movable_controller.h"
#include "board/obstacle_controller.h"
#include "game/level_objects_spawner.h"
#include "game_rig.h"
#include "platform/core/time.h"

namespace Kestrel::boardtest {
namespace {

const glm::vec2 kUp(0.f, 120.f), kDown(0.f, -120.f), kRight(120.f, 0.f);

// The trigger that took the obstacle's animator into the state it is in now; empty in a
// state that no trigger leads to (at rest).
std::string FiredTrigger(const ObstacleController& obstacle) {
    if (!obstacle.collisionAnimation || !obstacle.collisionAnimation->animator) return "";
    const gridlock::Animator& animator = *obstacle.collisionAnimation->animator;
    if (!animator.controller()) return "";
    for (const gridlock::AnimatorTransition& t : animator.controller()->transitions)
        if (!t.trigger.empty() && t.to == animator.currentState()) return t.trigger;
    return "";
}

// ---------------------------------------------------------------------------------------
// The side struck

struct SideCase {
    const char* name;
    Placed car;
    glm::vec2 move;
    Placed obstacle;
    const char* trigger;
};
const SideCase kSides[] = {
    // Driving +x: the left side of an unturned obstacle, the back of one turned to face +x.
    {"RightIntoYaw0HitsLeft",
     {"car2", 1, 2, 90},
     kRight,
     {"cone", 4, 2, 0},
     "Collided 90 Degrees Trigger"},
    {"RightIntoYaw90HitsBack",
     {"car2", 1, 2, 90},
     kRight,
     {"cone", 4, 2, 90},
     "Collided 180 Degrees Trigger"},
    {"RightIntoYaw180HitsRight",
     {"car2", 1, 2, 90},
     kRight,
     {"barrier", 4, 2, 180},
     "Collided 270 Degrees Trigger"},
    {"RightIntoYaw270HitsFront",
     {"car2", 1, 2, 90},
     kRight,
     {"barrier", 4, 2, 270},
     "Collided Trigger"},
    {"UpIntoYaw0HitsBack",
     {"car2", 2, 4, 0},
     kUp,
     {"cone", 2, 1, 0},
     "Collided 180 Degrees Trigger"},
    {"BackingDownIntoYaw0HitsFront",
     {"car2", 2, 0, 0},
     kDown,
     {"cone", 2, 4, 0},
     "Collided Trigger"},
};

void PrintTo(const SideCase& c, std::ostream* os) {
    *os << c.name;
}

class ObstacleSide : public ::testing::TestWithParam<SideCase> {};

TEST_P(ObstacleSide, FiresTheTriggerOfTheSideStruck) {
    const SideCase& c = GetParam();
    GameRig rig({{"a.json", LevelText(6, 6, {c.car}, {c.obstacle})}});
    rig.startLevel();
    ASSERT_EQ(LevelObjectsSpawner::obstacles.size(), 1u);
    gridlock::Ref<ObstacleController> obstacle = LevelObjectsSpawner::obstacles[0];
    ASSERT_TRUE(obstacle->collisionAnimation);
    rig.dragCar(0, c.move);
    std::string fired;
    ASSERT_TRUE(rig.runUntil(
        [&] {
            fired = FiredTrigger(*obstacle);
            return !fired.empty();
        },
        3.0))
        << "no reaction: " << GameRig::state();
    EXPECT_EQ(fired, c.trigger);
    EXPECT_TRUE(obstacle->IsTilting());
    EXPECT_FALSE(LevelObjectsSpawner::GetCar(0)->IsTilting()) << "the striking car does not tilt";
}

INSTANTIATE_TEST_SUITE_P(, ObstacleSide, ::testing::ValuesIn(kSides),
                         [](const auto& test) { return std::string(test.param.name); });

// ---------------------------------------------------------------------------------------
// A second hit during the reaction

TEST(ObstacleHit, ASecondCarHittingATiltingObstacleBumpsButStartsNoNewReaction) {
    // The cone at (3, 2) with a car driving into its left side and one parked right above it.
    GameRig rig({{"a.json",
                  LevelText(6, 6, {{"car2", 1, 2, 90}, {"car2", 3, 0, 0}}, {{"cone", 3, 2, 0}})}});
    rig.startLevel();
    gridlock::Ref<ObstacleController> cone = LevelObjectsSpawner::obstacles[0];
    gridlock::Ref<MovableController> second = LevelObjectsSpawner::GetCar(1);

    rig.dragCar(0, kRight);
    ASSERT_TRUE(rig.runUntil([&] { return cone->IsTilting(); }, 3.0));
    ASSERT_EQ(FiredTrigger(*cone), "Collided 90 Degrees Trigger");

    const double firstHit = gridlock::Time::time();

    bool secondBumped = false, secondHitWhileTilting = false;
    std::string otherTrigger;
    auto watch = [&] {
        if (second->isCollisionMovement && !secondBumped) secondHitWhileTilting = cone->IsTilting();
        secondBumped = secondBumped || second->isCollisionMovement;
        const std::string fired = FiredTrigger(*cone);
        if (!fired.empty() && fired != "Collided 90 Degrees Trigger") otherTrigger = fired;
    };
    // Backing down, the second car strikes the cone's far side at once.
    const glm::vec3 start = second->Position();
    rig.dragCar(1, kDown);
    ASSERT_TRUE(rig.runUntil(
        [&] {
            watch();
            return !cone->IsTilting();
        },
        3.0));
    const double tiltLasted = gridlock::Time::time() - firstHit;
    rig.runUntil(
        [&] {
            watch();
            return false;
        },
        1.0);

    EXPECT_TRUE(secondBumped) << "the second car bumps off the cone as off anything";
    EXPECT_TRUE(secondHitWhileTilting) << "the second hit came too late to test anything";
    EXPECT_EQ(otherTrigger, "") << "the second hit fired a reaction";
    // The tuning's tilt steps take 0.38 s, and each waits a frame first.
    EXPECT_LE(tiltLasted, 0.5) << "the tilt was started again by the second hit";
    EXPECT_FALSE(cone->IsTilting());
    EXPECT_EQ(second->Position(), start) << "the second car snaps back onto its cell";
}

// ---------------------------------------------------------------------------------------
// The moving gate

TEST(MovingGate, DoesNotCloseWhileACarStandsInItsBoxAndClosesOnceItHasLeft) {
    // Column 2: the gate at row 2, a car below it and a cone at the top. The gate opens when it
    // is placed; the car drives through and stops with its back half in the gate.
    GameRig rig(
        {{"a.json", LevelText(6, 6, {{"car2", 2, 4, 0}}, {{"gate", 2, 2, 0}, {"cone", 2, 0, 0}})}});
    rig.startLevel(1.1);
    gridlock::Ref<ObstacleController> gate = LevelObjectsSpawner::obstacles[0];
    gridlock::Ref<MovableController> car = LevelObjectsSpawner::GetCar(0);
    ASSERT_TRUE(gate->isMoving && gate->blockingCollider);
    ASSERT_FALSE(gate->blockingCollider->enabled()) << "the gate opens when it is placed";

    rig.dragCar(0, kUp);
    ASSERT_TRUE(rig.runUntil([&] { return car->isCollisionMovement; }, 2.0));
    ASSERT_TRUE(rig.runUntil([&] { return !car->isCollisionMovement && !car->isMoving; }, 2.0));
    ASSERT_EQ(GameRig::state()["cars"][0]["cell"], nlohmann::json::array({2, 1}))
        << "rows 1 and 2: inside the gate";
    ASSERT_FALSE(gate->blockingCollider->enabled()) << "the gate closed before the car reached it";

    // Its program would have closed it about 2.8 s after it opened.
    rig.seconds(4.0);
    EXPECT_FALSE(gate->blockingCollider->enabled()) << "the gate closed onto the car";

    // Backing out down the board: the gate closes within a wait of 0.1 s of the car leaving.
    const float gateNear = gate->Position().z - gate->blockingCollider->size().z / 2.f;
    const float carHalf = car->getComponent<gridlock::BoxCollider>()->size().z / 2.f;
    rig.dragCar(0, kDown);
    int sinceClear = -1;
    ASSERT_TRUE(rig.runUntil(
        [&] {
            if (sinceClear >= 0) ++sinceClear;
            if (sinceClear < 0 && car->Position().z + carHalf < gateNear) sinceClear = 0;
            return gate->blockingCollider->enabled();
        },
        3.0))
        << "the gate never closed";
    ASSERT_GE(sinceClear, 0) << "the gate closed while the car was still in it";
    EXPECT_LE(sinceClear, 8);
}

}  // namespace
}  // namespace Kestrel::boardtest
