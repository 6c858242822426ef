/*
 * Runs bodies through the simulation and compares the result with hand-computed motion. A step is
 * 0.02 s, so fifty steps make one second, and most expected numbers follow from that. Dynamic
 * bodies are driven by the simulation, which writes their transforms, while kinematic ones follow
 * the transform. The later tests cover the crossings between the two: teleports, leaving and
 * rejoining the world, compound shapes, sleep and switching kind.
 */
#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace gridlock::physics_test {
namespace {

using BodyTest = PhysicsTest;

// Centred at y = -0.5 and 1 high, so its top is at y = 0. A unit box at rest on it has its centre
// at 0.5, a sphere of radius 0.25 at 0.25.
SceneObject* floorBox(PhysicsTest& t) {
    SceneObject* floor = t.box("floor", {0, -0.5f, 0}, {20, 1, 20});
    floor->setTag("Floor");
    return floor;
}

TEST_F(BodyTest, GravityAcceleratesADynamicBody) {
    SceneObject* o = sphere("o", {0, 100, 0}, 0.5f);
    Body* b = o->addComponent<Body>();
    steps(50);  // one second
    EXPECT_NEAR(b->velocity().y, -9.81f, 1e-3f);
    // The exact fall is 4.905. Each step updates the velocity before the position, so the
    // simulated fall is about 5.003, and the tolerance has to cover that gap of 0.1.
    EXPECT_NEAR(o->transform().position().y, 100.f - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(o->transform().position().x, 0.f, 1e-5f);
}

TEST_F(BodyTest, WorldGravityReachesEveryBodyAndCanBeTurnedOffPerBody) {
    world.setGravity({0, -1, 0});
    EXPECT_EQ(world.gravity(), glm::vec3(0, -1, 0));
    SceneObject* falling = sphere("falling", {0, 100, 0}, 0.5f);
    Body* fb = falling->addComponent<Body>();
    SceneObject* floating = sphere("floating", {5, 100, 0}, 0.5f);
    Body* hb = floating->addComponent<Body>();
    hb->setUseGravity(false);
    steps(50);
    EXPECT_NEAR(fb->velocity().y, -1.f, 1e-3f);
    // Exact equality is intended: with gravity off nothing is ever added to the velocity, so there
    // is no rounding to allow for.
    EXPECT_EQ(hb->velocity(), glm::vec3(0.f));
    EXPECT_EQ(floating->transform().position(), glm::vec3(5, 100, 0));
}

TEST_F(BodyTest, VelocityWrittenIsVelocityFollowed) {
    SceneObject* o = sphere("o", {0, 0, 0}, 0.5f);
    Body* b = o->addComponent<Body>();
    b->setUseGravity(false);
    b->setVelocity({2, 0, -1});
    EXPECT_EQ(b->velocity(), glm::vec3(2, 0, -1));
    steps(50);
    EXPECT_NEAR(o->transform().position().x, 2.f, 1e-3f);
    EXPECT_NEAR(o->transform().position().z, -1.f, 1e-3f);
    b->setAngularVelocity({0, 3, 0});
    steps(1);
    // Drag leaves (1 - drag) of the spin after a second, hence the power 0.02 for one step.
    // Reading the drag from the body keeps this independent of its default.
    EXPECT_NEAR(b->angularVelocity().y, 3.f * std::pow(1.f - b->angularDrag(), 0.02f), 1e-3f);
}

TEST_F(BodyTest, AConstantForceAcceleratesByForceOverMass) {
    SceneObject* o = sphere("o", {0, 0, 0}, 0.5f);
    Body* b = o->addComponent<Body>();
    b->setUseGravity(false);
    b->setMass(2.f);
    auto* force = o->addComponent<ConstantForce>(glm::vec3(4, 0, 0));
    steps(50);
    // Force 4 over mass 2 is an acceleration of 2, which gives a speed of 2 after one second.
    EXPECT_NEAR(b->velocity().x, 2.f, 1e-3f);
    force->setEnabled(false);
    steps(10);
    EXPECT_NEAR(b->velocity().x, 2.f, 1e-3f) << "a disabled force no longer pushes";
    force->setEnabled(true);
    force->setForce({0, 0, 0});
    steps(10);
    EXPECT_NEAR(b->velocity().x, 2.f, 1e-3f);
}

TEST_F(BodyTest, DragTakesItsFractionOfSpeedPerSecond) {
    SceneObject* o = sphere("o", {0, 0, 0}, 0.5f);
    Body* b = o->addComponent<Body>();
    b->setUseGravity(false);
    b->setDrag(0.5f);
    b->setVelocity({4, 0, 0});
    steps(50);
    // Half the speed is lost per second: 4 becomes 2. Each step multiplies by 0.5^0.02, about
    // 0.986.
    EXPECT_NEAR(b->velocity().x, 2.f, 0.02f);
}

TEST_F(BodyTest, AKinematicBodyFollowsItsTransformAndReportsItsSpeed) {
    SceneObject* car = box("car", {0, 0.5f, 0});
    Body* b = kinematic(car);
    car->addComponent<Mover>(glm::vec3(20, 0, 0));
    b->setVelocity({0, 50, 0});  // no effect on a kinematic body
    steps(10);
    // The speed is derived from the movement of the transform: 0.4 per step over 0.02 s is 20. Ten
    // steps therefore end at x = 4.
    EXPECT_NEAR(b->velocity().x, 20.f, 1e-3f);
    EXPECT_NEAR(b->velocity().y, 0.f, 1e-3f);
    EXPECT_NEAR(car->transform().position().x, 4.f, 1e-4f);
    // The Bullet object is where the transform says: a ray finds it there.
    auto hit = world.raycast(Ray{{4, 10, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, car);
    EXPECT_EQ(hit->body, b);
}

TEST_F(BodyTest, AMovingKinematicBodyPushesADynamicOne) {
    floorBox(*this);
    SceneObject* crate = box("crate", {3, 0.5f, 0});
    crate->addComponent<Body>();
    steps(20);  // settle
    SceneObject* pusher = box("pusher", {0, 0.5f, 0});
    kinematic(pusher);
    pusher->addComponent<Mover>(glm::vec3(5, 0, 0));
    steps(50);  // the pusher's front reaches x = 5.5
    // The crate began at x = 3, with its near face at 2.5, so it can only be past 5.5 if it was
    // pushed.
    EXPECT_GT(crate->transform().position().x, 5.5f);
}

TEST_F(BodyTest, WritingADynamicBodysTransformTeleportsIt) {
    floorBox(*this);
    SceneObject* coin = sphere("coin", {0, 0.25f, 0}, 0.25f);
    Body* b = coin->addComponent<Body>();
    steps(10);
    coin->transform().setPosition({3, 5, 2});
    b->setVelocity({0, -1, 0});
    steps(1);
    glm::vec3 p = coin->transform().position();
    EXPECT_NEAR(p.x, 3.f, 1e-4f);
    EXPECT_NEAR(p.z, 2.f, 1e-4f);
    // Gravity acts before the move: the speed becomes 1 + 9.81 * 0.02 = 1.1962, so the step covers
    // 0.0239 and ends near y = 4.976. This also shows that the teleport did not discard the
    // velocity written after it.
    EXPECT_NEAR(p.y, 5.f - 0.02f * (1.f + 9.81f * 0.02f), 1e-4f);
}

TEST_F(BodyTest, ABodyOutOfTheWorldStopsAndFallsAgainWhenBack) {
    SceneObject* o = sphere("o", {0, 100, 0}, 0.5f);
    Body* b = o->addComponent<Body>();
    steps(25);
    // Deactivating the object takes its body out of the world, so the next 25 steps must not move
    // it.
    o->setActive(false);
    EXPECT_FALSE(b->inWorld());
    glm::vec3 whereItStopped = o->transform().position();
    steps(25);
    EXPECT_EQ(o->transform().position(), whereItStopped);
    o->transform().setPosition({0, 50, 0});  // as a pool reuses an object
    o->setActive(true);
    EXPECT_EQ(b->velocity(), glm::vec3(0.f)) << "velocity is cleared while out";
    // Set after reactivation, since velocity does not survive being out of the world. One step at
    // speed 1 then moves it 0.02.
    b->setVelocity({1, 0, 0});
    steps(1);
    EXPECT_NEAR(o->transform().position().x, 0.02f, 1e-5f);
    EXPECT_LT(o->transform().position().y, 50.f);
}

TEST_F(BodyTest, ChildCollidersOfABodyMoveAsOneAndAreHitOneByOne) {
    floorBox(*this);
    SceneObject* bar = SceneObject::create("bar");
    bar->transform().setPosition({0, 2, 0});
    Body* body = bar->addComponent<Body>();
    SceneObject* left = box("left", {-1, 2, 0});
    SceneObject* right = box("right", {1, 2, 0});
    // The boxes were placed in world space beforehand. The bar can only come to rest at 0.5 if
    // parenting keeps those places, level with the bar.
    left->transform().setParent(&bar->transform());
    right->transform().setParent(&bar->transform());
    logOn(bar);
    steps(100);
    // Resting on both ends: level, at the floor.
    EXPECT_NEAR(bar->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(left->transform().position().y, right->transform().position().y, 0.02f);
    EXPECT_GE(countFor(hits, "bar"), 2) << "both ends landed";
    auto hit = world.raycast(Ray{{1, 10, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    // The hit names the child whose collider was struck, while its body is the one on the parent.
    EXPECT_EQ(hit->object, right);
    EXPECT_EQ(hit->body, body);
    EXPECT_NEAR(hit->point.y, 1.f, 0.02f);
}

TEST_F(BodyTest, ASleepingBodyWakesWhenItsSupportGoes) {
    SceneObject* floor = floorBox(*this);
    SceneObject* coin = sphere("coin", {0, 0.25f, 0}, 0.25f);
    Body* b = coin->addComponent<Body>();
    // Asserted, because the rest proves nothing unless the coin is really asleep.
    ASSERT_TRUE(h.framesUntil([&] { return b->isSleeping(); }, 500));
    floor->setActive(false);
    steps(20);
    EXPECT_FALSE(b->isSleeping());
    // A coin that stayed asleep would hang at y = 0.25; below 0 it has passed where the floor's
    // top was.
    EXPECT_LT(coin->transform().position().y, 0.f);
}

TEST_F(BodyTest, SwitchingBetweenKinematicAndDynamic) {
    floorBox(*this);
    SceneObject* o = box("o", {0, 3, 0});
    Body* b = kinematic(o);
    steps(20);
    EXPECT_EQ(o->transform().position(), glm::vec3(0, 3, 0)) << "kinematic: no gravity";
    b->setKinematic(false);
    // Falling 2.5 takes about 0.7 s, so two seconds leave time to settle.
    steps(100);
    EXPECT_NEAR(o->transform().position().y, 0.5f, 0.02f);
    b->setKinematic(true);
    // Written after the switch, so the body holds this height exactly instead of falling from it.
    o->transform().setPosition({0, 3, 0});
    steps(20);
    EXPECT_EQ(o->transform().position(), glm::vec3(0, 3, 0));
}

}  // namespace
}  // namespace gridlock::physics_test
