/*
 * Builds small scenes, steps the physics world and checks what the contact and trigger callbacks
 * reported. Objects are laid out first, logOn adds recorders that append to the fixture's shared
 * hits list, and steps(n) runs n physics steps before the entries are read. A step lasts 0.02 s,
 * so a Mover at speed 20 travels 0.4 per step, and the step counts depend on that. An entry marks
 * the start of a touch; a lasting overlap adds no more. The parameterised suite changes the scene
 * from inside a callback.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace gridlock::physics_test {
namespace {

using ContactTest = PhysicsTest;

TEST_F(ContactTest, KinematicBoxDrivenIntoStaticBoxReportsOneContactToEachSide) {
    SceneObject* wall = box("wall", {5, 0, 0});
    wall->setTag("Border");
    SceneObject* car = box("car", {0, 0, 0});
    car->setLayer(8);
    kinematic(car);
    car->addComponent<Mover>(glm::vec3(20, 0, 0));
    logOn(car);
    logOn(wall);

    steps(30);  // drives well into the wall and stays there

    // These two checks must be fatal: the code below indexes hits[0] and hits[1], and one entry
    // per side guarantees that both exist.
    ASSERT_EQ(countFor(hits, "car"), 1);
    ASSERT_EQ(countFor(hits, "wall"), 1);
    const Hit& toCar = hits[0].self == "car" ? hits[0] : hits[1];
    const Hit& toWall = hits[0].self == "wall" ? hits[0] : hits[1];
    EXPECT_EQ(toCar.other, "wall");
    EXPECT_EQ(toCar.tag, "Border");
    EXPECT_FALSE(toCar.trigger);
    EXPECT_FALSE(toCar.otherHasBody) << "the wall is static";
    EXPECT_EQ(toWall.other, "car");
    EXPECT_EQ(toWall.layer, 8);
    EXPECT_TRUE(toWall.otherHasBody);
    // Normals point from the other side towards the one told.
    EXPECT_NEAR(toCar.normal.x, -1.f, 1e-3f);
    EXPECT_NEAR(toWall.normal.x, 1.f, 1e-3f);
    // The touch is noticed only after a whole step, when the car may be up to 0.4 into the wall,
    // so the tolerance is slightly wider than one step's travel.
    EXPECT_NEAR(toCar.point.x, 4.5f, 0.45f) << "on the wall's face";
}

TEST_F(ContactTest, KinematicBoxesReportContactsWithEachOther) {
    SceneObject* parked = box("parked", {3, 0, 0});
    kinematic(parked);
    SceneObject* car = box("car", {0, 0, 0});
    kinematic(car);
    car->addComponent<Mover>(glm::vec3(20, 0, 0));
    logOn(car);
    logOn(parked);
    steps(20);
    EXPECT_EQ(countFor(hits, "car"), 1);
    EXPECT_EQ(countFor(hits, "parked"), 1);
}

TEST_F(ContactTest, KinematicBoxEnteringATriggerReportsOneEntryAndNoContact) {
    SceneObject* road = box("road", {5, 0, 0}, {1, 1, 4});
    road->getComponent<BoxCollider>()->setTrigger(true);
    road->setTag("Road");
    SceneObject* car = box("car", {0, 0, 0});
    kinematic(car);
    car->addComponent<Mover>(glm::vec3(5, 0, 0));
    logOn(car);
    logOn(road);
    steps(50);  // ends at x = 5, inside the road
    // ContactLog writes contacts and triggers into the same list, so a total of two means one
    // entry per side and no solid contact beside them.
    ASSERT_EQ(hits.size(), 2u);
    for (const Hit& hit : hits)
        EXPECT_TRUE(hit.trigger) << hit.self;
    const Hit& toCar = hits[0].self == "car" ? hits[0] : hits[1];
    EXPECT_EQ(toCar.other, "road");
    EXPECT_EQ(toCar.tag, "Road");
    EXPECT_EQ(toCar.point, glm::vec3(5, 0, 0)) << "a trigger reports the other's centre";
}

// The half sizes add up to 0.5 + 0.25 = 0.75, so car and gate overlap from x = 4.25 to 5.75. The
// car must be fully out before it turns round, otherwise the way back would continue the same
// overlap.
TEST_F(ContactTest, PassingThroughATriggerTwiceReportsTwoEntries) {
    SceneObject* gate = box("gate", {5, 0, 0});
    gate->getComponent<BoxCollider>()->setTrigger(true);
    SceneObject* car = box("car", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    kinematic(car);
    auto* mover = car->addComponent<Mover>(glm::vec3(10, 0, 0));
    logOn(car);
    steps(100);  // to x = 20, out the far side
    EXPECT_EQ(countFor(hits, "car"), 1);
    mover->velocity = glm::vec3(-10, 0, 0);
    steps(100);  // back through
    EXPECT_EQ(countFor(hits, "car"), 2);
}

// The floor is centred at -0.5 and 1 high, so its top is y = 0 and a coin of radius 0.25 rests
// with its centre at 0.25.
TEST_F(ContactTest, DynamicSphereDroppedOnFloorReportsTheTagAndComesToRest) {
    SceneObject* floor = box("floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->setTag("Floor");
    SceneObject* coin = sphere("coin", {0, 3, 0}, 0.25f);
    Body* body = coin->addComponent<Body>();
    logOn(coin);
    steps(150);
    ASSERT_EQ(countFor(hits, "coin"), 1);
    EXPECT_EQ(hits[0].tag, "Floor");
    EXPECT_EQ(hits[0].other, "floor");
    EXPECT_NEAR(hits[0].normal.y, 1.f, 1e-3f);
    EXPECT_NEAR(coin->transform().position().y, 0.25f, 0.02f);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    float restingHeight = coin->transform().position().y;
    steps(50);
    EXPECT_NEAR(coin->transform().position().y, restingHeight, 1e-3f) << "it stays at rest";
}

TEST_F(ContactTest, ABouncingBodyBeginsAgainAfterEachSeparation) {
    SceneObject* floor = box("floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->getComponent<BoxCollider>()->setBounciness(0.8f);
    SceneObject* ball = sphere("ball", {0, 3, 0}, 0.25f);
    ball->addComponent<Body>();
    ball->getComponent<SphereCollider>()->setBounciness(0.8f);
    logOn(ball);
    float highest = 0.f;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        // Heights count only once the first landing is logged; otherwise the fall from 3 would
        // satisfy the check without a bounce.
        if (countFor(hits, "ball") > 0) highest = std::max(highest, ball->transform().position().y);
    }
    EXPECT_GT(highest, 1.f) << "it bounced back up";
    EXPECT_GE(countFor(hits, "ball"), 2) << "each landing is a new contact";
}

// The body sits on car, which has no collider of its own; the collider sits on its child, shell.
// Both objects hear of the touch, while the wall gets a single entry that names the shell's
// collider.
TEST_F(ContactTest, ABodysObjectHearsAboutTheCollidersOfItsChildren) {
    SceneObject* wall = box("wall", {4, 0, 0});
    SceneObject* car = SceneObject::create("car");
    kinematic(car);
    car->addComponent<Mover>(glm::vec3(20, 0, 0));
    SceneObject* shell = box("shell", {0, 0, 0});
    shell->transform().setParent(&car->transform());
    logOn(car);
    logOn(shell);
    logOn(wall);
    steps(20);
    EXPECT_EQ(countFor(hits, "car"), 1);
    EXPECT_EQ(countFor(hits, "shell"), 1);
    ASSERT_EQ(countFor(hits, "wall"), 1);
    for (const Hit& hit : hits) {
        if (hit.self == "wall") {
            EXPECT_EQ(hit.otherCollider, "shell");
        }
    }
}

TEST_F(ContactTest, TheLayerMatrixKeepsPairsApartAndAllowsThemAgain) {
    world.setLayerCollision(8, 9, false);
    EXPECT_FALSE(world.layersCollide(9, 8));
    SceneObject* obstacle = box("obstacle", {3, 0, 0}, glm::vec3(1.f), 9);
    SceneObject* car = box("car", {0, 0, 0}, glm::vec3(1.f), 8);
    kinematic(car);
    auto* mover = car->addComponent<Mover>(glm::vec3(20, 0, 0));
    logOn(car);
    logOn(obstacle);
    steps(8);  // x = 3.2: overlapping, and ignored
    EXPECT_TRUE(hits.empty());
    // Stopping the car keeps it overlapping at 3.2, so the contact in the next step can come only
    // from the layer change.
    mover->velocity = glm::vec3(0.f);
    world.setLayerCollision(8, 9, true);
    steps(1);
    EXPECT_EQ(countFor(hits, "car"), 1) << "the pair meets once the layers collide again";
    EXPECT_EQ(countFor(hits, "obstacle"), 1);
}

// The boxes span z from -0.1 to 0.9 and from -0.9 to 0.1, so they overlap by 0.2 from the start.
// Belonging to one body is what keeps them silent.
TEST_F(ContactTest, ColliderCallbacksAreNotReportedForCollidersOfTheSameBody) {
    SceneObject* car = SceneObject::create("car");
    kinematic(car);
    SceneObject* front = box("front", {0, 0, 0.4f});
    SceneObject* back = box("back", {0, 0, -0.4f});
    front->transform().setParent(&car->transform());
    back->transform().setParent(&car->transform());
    logOn(front);
    logOn(back);
    steps(5);
    EXPECT_TRUE(hits.empty());
}

// A car touches two walls in the same step; its first callback does something drastic.
struct Drastic {
    const char* name;
    std::function<void(SceneObject* car, SceneObject* a, SceneObject* b)> act;
    // Entries expected after the run. The callback that acts is counted too, because ContactLog
    // records before it reacts, so carHits is at least 1.
    int carHits, wallAHits, wallBHits;
};

void PrintTo(const Drastic& d, std::ostream* os) {
    *os << d.name;
}

class DrasticCallbacks : public PhysicsTest, public testing::WithParamInterface<Drastic> {};

TEST_P(DrasticCallbacks, LaterDeliveriesSkipWhatLeftTheWorld) {
    const Drastic& d = GetParam();
    // Unit boxes with centres 0.9 apart overlap by 0.1, so both pairs begin in the first step and
    // the second is still waiting when the first callback acts.
    SceneObject* car = box("car", {0, 0, 0});
    SceneObject* a = box("wallA", {0.9f, 0, 0});
    SceneObject* b = box("wallB", {-0.9f, 0, 0});
    kinematic(car);
    bool acted = false;
    logOn(car, [&](ContactLog&, const Contact&) {
        if (acted) return;
        acted = true;
        d.act(car, a, b);
    });
    logOn(a);
    logOn(b);
    steps(3);
    EXPECT_EQ(countFor(hits, "car"), d.carHits);
    EXPECT_EQ(countFor(hits, "wallA"), d.wallAHits);
    EXPECT_EQ(countFor(hits, "wallB"), d.wallBHits);
}

// The zeros for the walls also fix the order within a pair: the car is told first, so even the
// wall it just touched can miss its own callback. Destroying a whole wall counts for later
// deliveries at once, while destroying only the car's collider leaves them complete at 2, 1, 1.
INSTANTIATE_TEST_SUITE_P(
    Physics, DrasticCallbacks,
    testing::Values(
        Drastic{"Nothing", [](SceneObject*, SceneObject*, SceneObject*) {}, 2, 1, 1},
        Drastic{"DisableBothWallColliders",
                [](SceneObject*, SceneObject* a, SceneObject* b) {
                    a->getComponent<BoxCollider>()->setEnabled(false);
                    b->getComponent<BoxCollider>()->setEnabled(false);
                },
                1, 0, 0},
        Drastic{"DestroyBothWalls",
                [](SceneObject*, SceneObject* a, SceneObject* b) {
                    destroy(a);
                    destroy(b);
                },
                1, 0, 0},
        // Destroying a component waits for the end of the frame, like every destruction.
        Drastic{"DestroyTheCarCollider",
                [](SceneObject* car, SceneObject*, SceneObject*) {
                    destroy(car->getComponent<BoxCollider>());
                },
                2, 1, 1},
        Drastic{"DeactivateTheCar",
                [](SceneObject* car, SceneObject*, SceneObject*) { car->setActive(false); }, 1, 0,
                0}),
    [](const testing::TestParamInfo<Drastic>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace gridlock::physics_test
