// A car as the player drives it: where it stands, which way a swipe sends it, where a hit
// stops it and what it does to what it strikes, and its drive off the board.

#include <algorithm>
#include <cmath>
#include <optional>

#include "board/movable_controller.h"
#include "board/obstacle_controller.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game/level_objects_spawner.h"
#include "game_rig.h"

namespace Kestrel::boardtest {
namespace {

using Stage = MovableController::FinishStage;

constexpr int kRows = 6;
const glm::vec2 kUp(0.f, 120.f), kDown(0.f, -120.f), kRight(120.f, 0.f);

void ExpectNear(glm::vec3 actual, glm::vec3 expected, const std::string& what,
                float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// Where an element of the board's car kinds stands when anchored at (x, y) with angle 0:
// the centre of its column, its length running down the board.
glm::vec3 VerticalCentre(int x, int y, int length) {
    return {static_cast<float>(x) + 0.5f, 0.f,
            static_cast<float>(kRows - y) - static_cast<float>(length) / 2.f};
}

// ---------------------------------------------------------------------------------------
// Placement

// A car that was never placed has no level entry to move by: a swipe sent to it is a mistake
// of the code that sent it. It stops the test build; a release build ignores the swipe.
TEST(CarPlacement, TryMoveBeforeInitIsAProgrammerError) {
    GameRig rig({{"a.json", LevelText(6, kRows, {{"car2", 0, 2, 0}})}});
    gridlock::SceneObject* object = gridlock::SceneObject::create("Unplaced Car");
    MovableController* car = object->addComponent<MovableController>();
#if GRIDLOCK_ASSERTS
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(car->TryMove(kUp), "TryMove on a car that was never placed with Init");
#else
    car->TryMove(kUp);
    EXPECT_FALSE(car->isMoving);
#endif
}

struct PlacementCase {
    Placed car;
    glm::vec3 centre;
    glm::vec3 forward;
};
const PlacementCase kPlacements[] = {
    {{"car2", 3, 0, 90}, {3.f, 0.f, 5.5f}, {1, 0, 0}},    // covers (2, 0) and (3, 0)
    {{"car2", 3, 1, 0}, {3.5f, 0.f, 4.f}, {0, 0, 1}},     // (3, 1), (3, 2)
    {{"car2", 1, 2, 180}, {1.5f, 0.f, 4.f}, {0, 0, -1}},  // (1, 2), (1, 1)
    {{"car2", 4, 4, 270}, {5.f, 0.f, 1.5f}, {-1, 0, 0}},  // (4, 4), (5, 4)
    {{"car3", 0, 3, 0}, {0.5f, 0.f, 1.5f}, {0, 0, 1}},    // (0, 3), (0, 4), (0, 5)
};

TEST(CarPlacement, StandsOnTheCentreOfItsCellsFacingItsAngle) {
    std::vector<Placed> cars;
    for (const auto& c : kPlacements)
        cars.push_back(c.car);
    GameRig rig({{"a.json", LevelText(6, kRows, cars)}});
    rig.startLevel();
    ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), static_cast<int>(std::size(kPlacements)));
    const auto state = GameRig::state();
    for (std::size_t i = 0; i < std::size(kPlacements); ++i) {
        const PlacementCase& c = kPlacements[i];
        const std::string what = c.car.kind + " at angle " + std::to_string(c.car.angle);
        MovableController* car = LevelObjectsSpawner::GetCar(static_cast<int>(i));
        ASSERT_TRUE(car);
        ExpectNear(car->Position(), c.centre, what);
        ExpectNear(car->transform().forward(), c.forward, what);
        EXPECT_EQ(car->Euler().y, static_cast<float>(c.car.angle))
            << what << ": the yaw reads back exactly";
        EXPECT_EQ(state["cars"][i]["cell"], nlohmann::json::array({c.car.x, c.car.y})) << what;
    }
}

// ---------------------------------------------------------------------------------------
// Swipes: only the component along the car's axis counts, and the car leaves the board

struct SwipeCase {
    const char* name;
    Placed car;
    glm::vec2 move;  // finger movement in screen pixels (up the screen is +y)
    glm::vec3 direction;
    bool backwards;
    glm::vec3 turnStart;  // where the straight run off the board ends
    float roadHeading;    // the road's direction of travel, where the turn ends
};
const SwipeCase kSwipes[] = {
    // Mostly sideways, a little up: a vertical car still drives up the board.
    {"MostlyLeftOnVerticalCarDrivesUp",
     {"car2", 2, 2, 0},
     {-200.f, 60.f},
     {0, 0, 1},
     false,
     {2.5f, 0.f, 6.f},
     90.f},
    {"MostlyRightOnVerticalCarBacksDown",
     {"car2", 2, 2, 0},
     {200.f, -60.f},
     {0, 0, -1},
     true,
     {2.5f, 0.f, -1.5f},
     270.f},
    {"MostlyUpOnHorizontalCarDrivesRight",
     {"car2", 3, 2, 90},
     {60.f, 200.f},
     {1, 0, 0},
     false,
     {6.f, 0.f, 3.5f},
     180.f},
    {"MostlyDownOnHorizontalCarBacksLeft",
     {"car2", 3, 2, 90},
     {-60.f, -200.f},
     {-1, 0, 0},
     true,
     {-1.5f, 0.f, 3.5f},
     0.f},
    {"UpOnCarFacingDownBacksUp",
     {"car2", 2, 3, 180},
     kUp,
     {0, 0, 1},
     true,
     {2.5f, 0.f, 7.5f},
     90.f},
    // Parked with an end against the board's edge, the car already touches the road's trigger
    // when it sets off: it still takes the road, on every side.
    {"ParkedAgainstTheFarEdgeDrivesUp",
     {"car2", 2, 0, 0},
     kUp,
     {0, 0, 1},
     false,
     {2.5f, 0.f, 6.f},
     90.f},
    {"ParkedAgainstTheNearEdgeBacksDown",
     {"car2", 2, 4, 0},
     kDown,
     {0, 0, -1},
     true,
     {2.5f, 0.f, -1.5f},
     270.f},
    {"ParkedAgainstTheRightEdgeDrivesRight",
     {"car2", 5, 2, 90},
     kRight,
     {1, 0, 0},
     false,
     {6.f, 0.f, 3.5f},
     180.f},
    {"ParkedAgainstTheLeftEdgeBacksLeft",
     {"car2", 1, 2, 90},
     -kRight,
     {-1, 0, 0},
     true,
     {-1.5f, 0.f, 3.5f},
     0.f},
};

void PrintTo(const SwipeCase& c, std::ostream* os) {
    *os << c.name;
}

class CarSwipe : public ::testing::TestWithParam<SwipeCase> {};

TEST_P(CarSwipe, DrivesAlongItsAxisOffTheBoardAndFinishes) {
    const SwipeCase& c = GetParam();
    GameRig rig({{"a.json", LevelText(6, kRows, {c.car})}});
    rig.startLevel();
    gridlock::Ref<MovableController> car = LevelObjectsSpawner::GetCar(0);
    ASSERT_TRUE(car);
    const glm::vec3 start = car->Position();
    rig.dragCar(0, c.move);
    ASSERT_TRUE(car->isMoving);
    ExpectNear(car->movementDirection, c.direction, "drive direction");
    EXPECT_EQ(car->isMovingBackwards, c.backwards);

    // Straight along the axis until the turn onto the road.
    float sideways = 0.f;
    const glm::vec3 across = glm::vec3(1.f) - glm::abs(c.direction);
    ASSERT_TRUE(rig.runUntil([&] {
        sideways = std::max(sideways, glm::length((car->Position() - start) * across));
        return car->finishSnap.stage >= Stage::ROTATING;
    })) << "the car never reached the road";
    EXPECT_LT(sideways, 1e-4f);
    ExpectNear(car->finishSnap.position, c.turnStart, "end of the straight run off the board");
    ASSERT_TRUE(rig.runUntil([&] { return car->finishSnap.stage == Stage::FINISHING; }));
    const float heading = std::fmod(car->finishSnap.euler.y + 360.f, 360.f);
    EXPECT_NEAR(
        std::min(std::fabs(heading - c.roadHeading), 360.f - std::fabs(heading - c.roadHeading)),
        0.f, 0.01f)
        << "heading " << heading << " after the turn";

    EXPECT_TRUE(rig.runUntil([] { return GameController::WinStage; }, 15.0))
        << "the car never finished: " << GameRig::state();
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(, CarSwipe, ::testing::ValuesIn(kSwipes),
                         [](const auto& test) { return std::string(test.param.name); });

// The pop-in overshoots a car's size, and a swipe may come before it ends: a car parked against
// the edge then touches the road's trigger while it stands, and no new contact comes when it
// sets off. It takes the road all the same (it used to drive into the curb and stay there,
// and the level was never won).
TEST(CarOnTheRoad, ACarThatTouchedTheRoadWhileParkedStillTakesIt) {
    GameRig rig({{"a.json", LevelText(6, kRows, {{"car2", 4, 2, 270}})}});  // backs out right
    rig.startLevel();
    gridlock::Ref<MovableController> car = LevelObjectsSpawner::GetCar(0);
    ASSERT_TRUE(car);
    // At the top of the pop-in's overshoot the car reaches into the trigger while it stands;
    // it is swiped as it shrinks back towards its size.
    car->transform().setLocalScale(glm::vec3(1.17f));
    rig.frames(2);
    car->transform().setLocalScale(glm::vec3(1.126f));
    rig.dragCar(0, kRight);
    EXPECT_TRUE(rig.runUntil([] { return GameController::WinStage; }, 15.0))
        << "the car never left the board: " << GameRig::state();
}

TEST(SwipeThreshold, TakesADragOfMoreThanFiftyPixelsOnly) {
    struct Case {
        Placed car;
        float pixels;
        bool launched;
    };
    const Case cases[] = {{{"car2", 1, 2, 0}, 50.f, false}, {{"car2", 3, 2, 0}, 51.f, true}};
    GameRig rig({{"a.json", LevelText(6, kRows, {cases[0].car, cases[1].car})}});
    rig.startLevel();
    for (int i = 0; i < 2; ++i) {
        rig.dragCar(i, {0.f, cases[i].pixels});
        EXPECT_EQ(LevelObjectsSpawner::GetCar(i)->isMoving, cases[i].launched)
            << cases[i].pixels << " pixels";
    }
}

// ---------------------------------------------------------------------------------------
// Hits: grid snap, bump, and who tilts

struct Swipe {
    int car;
    glm::vec2 move;
};
struct HitCase {
    const char* name;
    std::vector<Placed> cars;
    std::vector<Placed> obstacles;
    std::vector<Swipe> swipes;      // one after the other, as fast as a finger can
    std::optional<glm::vec3> stop;  // where car 0 comes to rest, when it does not hang on timing
    std::vector<bool> tilts;        // per car: tilted by the hit
    bool obstacleTilts;
};
const HitCase kHits[] = {
    {"ForwardsIntoCone",
     {{"car2", 2, 4, 0}},
     {{"cone", 2, 1, 0}},
     {{0, kUp}},
     VerticalCentre(2, 2, 2),
     {false},
     true},
    {"BackwardsIntoCone",
     {{"car2", 2, 1, 0}},
     {{"cone", 2, 5, 0}},
     {{0, kDown}},
     VerticalCentre(2, 3, 2),
     {false},
     true},
    {"SidewaysIntoParkedCar",
     {{"car2", 1, 2, 90}, {"car2", 4, 1, 0}},
     {},
     {{0, kRight}},
     glm::vec3(3.f, 0.f, 3.5f),  // cells (2, 2) and (3, 2)
     {false, true},
     false},
    {"IntoParkedCarAhead",
     {{"car2", 2, 4, 0}, {"car2", 2, 0, 0}},
     {},
     {{0, kUp}},
     VerticalCentre(2, 2, 2),
     {false, true},
     false},
    // Both drive at each other: neither is tilted, both bump.
    {"HeadOnIntoDrivingCar",
     {{"car2", 2, 4, 0}, {"car2", 2, 0, 0}},
     {},
     {{0, kUp}, {1, kDown}},
     std::nullopt,
     {false, false},
     false},
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class CarHit : public ::testing::TestWithParam<HitCase> {};

TEST_P(CarHit, StopsOnItsLastWholeCellAndTiltsOnlyAParkedCar) {
    const HitCase& c = GetParam();
    GameRig rig({{"a.json", LevelText(6, kRows, c.cars, c.obstacles)}});
    rig.startLevel();
    std::vector<gridlock::Ref<MovableController>> cars;
    for (int i = 0; i < LevelObjectsSpawner::MovablesCount(); ++i)
        cars.emplace_back(LevelObjectsSpawner::GetCar(i));
    ASSERT_EQ(cars.size(), c.cars.size());

    std::vector<bool> tilted(cars.size(), false), bumped(cars.size(), false);
    bool obstacleTilted = false;
    auto watch = [&] {
        for (std::size_t i = 0; i < cars.size(); ++i) {
            tilted[i] = tilted[i] || cars[i]->IsTilting();
            bumped[i] = bumped[i] || cars[i]->isCollisionMovement;
        }
        for (const auto& o : LevelObjectsSpawner::obstacles)
            obstacleTilted = obstacleTilted || o->IsTilting();
    };
    for (const Swipe& s : c.swipes) {
        rig.dragCar(s.car, s.move);
        watch();
    }
    const glm::vec3 direction = cars[0]->movementDirection;
    ASSERT_TRUE(rig.runUntil([&] {
        watch();
        return bumped[0];
    })) << "car 0 never hit anything";

    // The bump: about a third of a cell forwards from the snapped cell, then back onto it.
    float furthest = glm::dot(cars[0]->Position(), direction);
    ASSERT_TRUE(rig.runUntil([&] {
        watch();
        furthest = std::max(furthest, glm::dot(cars[0]->Position(), direction));
        return !cars[0]->isCollisionMovement && !cars[0]->isMoving;
    }));
    const glm::vec3 rest = cars[0]->Position();
    const float ahead = furthest - glm::dot(rest, direction);
    EXPECT_GE(ahead, 0.3f - 1e-4f);
    EXPECT_LE(ahead, 0.34f);
    const glm::vec3 anchor = rest - cars[0]->offset;
    ExpectNear(anchor, glm::round(anchor), "on a whole cell", 1e-5f);
    if (c.stop) ExpectNear(rest, *c.stop, "resting place after the hit", 1e-5f);

    rig.seconds(1.0);  // every tilt has run its course
    watch();
    for (std::size_t i = 0; i < cars.size(); ++i) {
        EXPECT_EQ(tilted[i], c.tilts[i]) << "car " << i;
        EXPECT_FALSE(cars[i]->IsTilting()) << "car " << i << " tilts for ever";
    }
    for (const Swipe& s : c.swipes)
        EXPECT_TRUE(bumped[static_cast<std::size_t>(s.car)]) << "car " << s.car;
    EXPECT_EQ(obstacleTilted, c.obstacleTilts);
}

INSTANTIATE_TEST_SUITE_P(, CarHit, ::testing::ValuesIn(kHits),
                         [](const auto& test) { return std::string(test.param.name); });

// ---------------------------------------------------------------------------------------
// On the road

TEST(CarOnTheRoad, WaitsAndLurchesBehindAnotherFinishingCarWithoutMoving) {
    // Two neighbours leave by the far edge onto the same road, one right after the other.
    GameRig rig({{"a.json", LevelText(6, kRows, {{"car2", 0, 2, 0}, {"car2", 1, 2, 0}})}});
    rig.startLevel();
    gridlock::Ref<MovableController> first = LevelObjectsSpawner::GetCar(0);
    gridlock::Ref<MovableController> second = LevelObjectsSpawner::GetCar(1);
    const glm::vec3 rest = second->collidablePart->transform().localPosition();
    rig.dragCar(0, kUp);
    rig.dragCar(1, kUp);

    int waitingFrames = 0, lurches = 0;
    float movedWhileWaiting = 0.f, lurch = 0.f;
    bool otherFinishingWhenHeld = false, wasLurching = false;
    glm::vec3 heldAt{0.f};
    ASSERT_TRUE(rig.runUntil(
        [&] {
            if (!second) return true;
            if (second->IsWaitingForOtherCarToPass()) {
                if (waitingFrames++ == 0) {
                    heldAt = second->Position();
                    otherFinishingWhenHeld =
                        first->IsFinishing() && first->Road() == second->Road();
                }
                movedWhileWaiting =
                    std::max(movedWhileWaiting, glm::distance(second->Position(), heldAt));
            }
            const float offRest =
                glm::distance(second->collidablePart->transform().localPosition(), rest);
            lurch = std::max(lurch, offRest);
            const bool lurching = offRest > 0.05f;
            if (lurching && !wasLurching) ++lurches;
            wasLurching = lurching;
            return GameController::WinStage;
        },
        20.0))
        << "the cars never both finished: " << GameRig::state();

    EXPECT_GE(waitingFrames, 30) << "the second car did not hold for a whole half second";
    EXPECT_TRUE(otherFinishingWhenHeld) << "it held for a car that was not finishing on its road";
    EXPECT_EQ(movedWhileWaiting, 0.f) << "the waiting car crept forwards";
    EXPECT_GE(lurches, 1);
    EXPECT_NEAR(lurch, 0.3f, 0.02f) << "each honk lurches the body 0.3 of a cell forwards";
}

TEST(CarOnTheRoad, DriveEndsAsSoonAsTheCarLeavesTheView) {
    GameRig rig({{"a.json", LevelText(6, kRows, {{"car2", 2, 2, 0}})}});
    rig.startLevel();
    gridlock::Ref<MovableController> car = LevelObjectsSpawner::GetCar(0);
    rig.dragCar(0, kUp);
    bool seenBefore = false;
    glm::vec3 before{0.f};
    ASSERT_TRUE(rig.runUntil(
        [&] {
            if (LevelObjectsSpawner::MovablesCount() == 0) return true;
            seenBefore = car->movableRenderer->isVisible();
            before = car->Position();
            return false;
        },
        15.0))
        << "the car never finished";
    EXPECT_EQ(car->finishSnap.stage, Stage::FINISHING);
    EXPECT_TRUE(seenBefore) << "the drive went on after the car had left the view";
    const gridlock::Bounds box = car->movableRenderer->worldBounds();
    for (const gridlock::Camera* camera : gridlock::Camera::all()) {
        if (!camera->seesLayer(car->movableRenderer->object().layer())) continue;
        EXPECT_FALSE(camera->isVisible(box)) << "the car is still in view when its drive ends";
    }
    EXPECT_LT(glm::distance(car->Position(), before), 1.f)
        << "one frame's drive past the edge of the view";
    EXPECT_GT(glm::distance(car->Position(), car->finishSnap.finishPosition), 10.f)
        << "the finish point is far off screen: the drive must end well before it";
}

TEST(CarOnTheRoad, AReplayDuringTheLastCarsDriveOffBringsItBackWithoutAWin) {
    GameRig rig({{"a.json", LevelText(6, kRows, {{"car2", 2, 2, 0}})}});
    rig.startLevel();
    gridlock::Ref<MovableController> car = LevelObjectsSpawner::GetCar(0);
    rig.dragCar(0, kUp);
    ASSERT_TRUE(rig.runUntil([&] { return car->finishSnap.stage == Stage::FINISHING; }, 15.0));
    GameController::ReplayLevel();
    ASSERT_TRUE(rig.runUntil([] { return !LevelController::isReplaying; }, 5.0));
    rig.seconds(1.0);
    const auto state = GameRig::state();
    EXPECT_EQ(state["stage"], "play") << "the replay's car arrived and won the level";
    ASSERT_EQ(state["cars"].size(), 1u);
    EXPECT_EQ(state["cars"][0]["cell"], nlohmann::json::array({2, 2}));
    EXPECT_FALSE(state["cars"][0]["finishing"]);
}

}  // namespace
}  // namespace Kestrel::boardtest
