/*
 * Switches, reparents, moves and destroys colliders, bodies and whole worlds, and checks how
 * membership and contact reports follow. Most tests use the shared fixture, act between calls to
 * steps() and then read the hit log, body(), inWorld() or a ray. The last two build their own
 * harness, because they need control over when a world exists. There the harness is declared
 * before the worlds, so it outlives them.
 */
#include <memory>

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace gridlock::physics_test {
namespace {

using LifecycleTest = PhysicsTest;

// The boxes overlap by 0.1 and the car never moves, so new entries can come only from the wall
// leaving and returning: one at the start, one after the collider is enabled again, one after the
// object is reactivated.
TEST_F(LifecycleTest, ADisabledColliderLeavesAndBeginsAfreshWhenBack) {
    SceneObject* wall = box("wall", {0.9f, 0, 0});
    SceneObject* car = box("car", {0, 0, 0});
    kinematic(car);
    logOn(car);
    steps(2);
    EXPECT_EQ(countFor(hits, "car"), 1);
    auto* collider = wall->getComponent<BoxCollider>();
    collider->setEnabled(false);
    EXPECT_FALSE(collider->inWorld());
    steps(2);
    collider->setEnabled(true);
    EXPECT_TRUE(collider->inWorld());
    steps(2);
    EXPECT_EQ(countFor(hits, "car"), 2);
    wall->setActive(false);
    steps(2);
    wall->setActive(true);
    steps(2);
    EXPECT_EQ(countFor(hits, "car"), 3);
}

TEST_F(LifecycleTest, AColliderSwitchedOffAndOnBetweenTwoStepsBeginsAfresh) {
    SceneObject* wall = box("wall", {0.9f, 0, 0});
    SceneObject* car = box("car", {0, 0, 0});
    kinematic(car);
    logOn(car);
    steps(2);
    auto* collider = wall->getComponent<BoxCollider>();
    collider->setEnabled(false);
    // No step sees the collider missing, so comparing overlaps from step to step would show no
    // change; the toggle itself must end the old contact.
    collider->setEnabled(true);
    steps(1);
    EXPECT_EQ(countFor(hits, "car"), 2);
}

TEST_F(LifecycleTest, DestroyedCollidersAndBodiesLeaveTheWorld) {
    SceneObject* a = box("a", {0, 0, 5});
    SceneObject* b = sphere("b", {0, 5, 0}, 0.5f);
    b->addComponent<Body>();
    int before = world.colliderCount();
    destroy(a);
    destroy(b);
    steps(1);
    EXPECT_EQ(world.colliderCount(), before - 2);
    EXPECT_FALSE(world.raycast(Ray{{0, 0, 0}, {0, 0, 1}}));
    steps(5);
}

TEST_F(LifecycleTest, ATriggerFlagChangedAtRunTimeTurnsContactsIntoEntries) {
    SceneObject* zone = box("zone", {3, 0, 0});
    SceneObject* car = box("car", {0, 0, 0});
    kinematic(car);
    auto* mover = car->addComponent<Mover>(glm::vec3(10, 0, 0));
    logOn(car);
    steps(30);  // through to x = 6: one contact
    mover->velocity = glm::vec3(-10, 0, 0);
    // The car is at x = 6, clear of the zone, which it overlaps only between 2 and 4, so the flag
    // changes with no touch in progress.
    zone->getComponent<BoxCollider>()->setTrigger(true);
    steps(30);  // back through: one entry
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_FALSE(hits[0].trigger);
    EXPECT_TRUE(hits[1].trigger);
}

TEST_F(LifecycleTest, ACollidersBodyIsTheNearestEnabledOne) {
    SceneObject* car = SceneObject::create("car");
    Body* carBody = kinematic(car);
    SceneObject* shell = box("shell", {0, 0, 0});
    shell->transform().setParent(&car->transform());
    auto* collider = shell->getComponent<BoxCollider>();
    steps(1);
    EXPECT_EQ(collider->body(), carBody);
    // This body sits on the shell itself and is nearer than the car's. body() has to follow this
    // and the switches below without a step in between.
    Body* own = kinematic(shell);
    EXPECT_EQ(collider->body(), own);
    own->setEnabled(false);
    EXPECT_EQ(collider->body(), carBody);
    carBody->setEnabled(false);
    EXPECT_EQ(collider->body(), nullptr) << "static now";
    EXPECT_TRUE(collider->inWorld());
    // Once detached, the shell has only its own disabled body, so enabling the car's body must not
    // claim the collider again.
    shell->transform().setParent(nullptr);
    carBody->setEnabled(true);
    steps(1);
    EXPECT_EQ(collider->body(), nullptr);
}

TEST_F(LifecycleTest, AColliderMovedUnderADynamicBodyBecomesPartOfIt) {
    SceneObject* crate = sphere("crate", {0, 10, 0}, 0.5f);
    Body* body = crate->addComponent<Body>();
    SceneObject* lid = box("lid", {0, 10.8f, 0}, {1, 0.2f, 1});
    auto* lidCollider = lid->getComponent<BoxCollider>();
    EXPECT_EQ(lidCollider->body(), nullptr);
    // Reparenting keeps the world position, so the lid stays 0.8 above the crate's centre. Its top
    // at 10.9 is higher than the sphere's at 10.5, which is why the downward ray must meet the lid
    // first.
    lid->transform().setParent(&crate->transform());
    steps(25);
    EXPECT_EQ(lidCollider->body(), body);
    EXPECT_NEAR(lid->transform().position().y, crate->transform().position().y + 0.8f, 1e-3f);
    EXPECT_LT(crate->transform().position().y, 9.f) << "falling, lid and all";
    auto hit = world.raycast(Ray{{0, 20, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, lidCollider) << "the lid moves with the body";
}

TEST_F(LifecycleTest, AColliderTakenOutOfADynamicBodyStaysBehind) {
    SceneObject* crate = sphere("crate", {0, 10, 0}, 0.5f);
    Body* body = crate->addComponent<Body>();
    SceneObject* tag = box("tag", {0, 10.8f, 0}, {0.2f, 0.2f, 0.2f});
    tag->transform().setParent(&crate->transform());
    steps(1);
    ASSERT_EQ(tag->getComponent<BoxCollider>()->body(), body);
    tag->transform().setParent(nullptr);
    glm::vec3 left = tag->transform().position();
    steps(10);
    EXPECT_EQ(tag->getComponent<BoxCollider>()->body(), nullptr);
    EXPECT_EQ(tag->transform().position(), left);
    auto hit = world.raycast(Ray{{0, 20, 0}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, tag) << "the static tag stayed where it was left";
    EXPECT_LT(crate->transform().position().y, 9.8f) << "while the crate falls";
}

TEST_F(LifecycleTest, ATriggerMovedOntoASleepingBodyReportsTheEntry) {
    box("floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject* coin = sphere("coin", {0, 0.25f, 0}, 0.25f);
    Body* b = coin->addComponent<Body>();
    logOn(coin);
    SceneObject* gather = box("gather", {5, 0, 5});
    gather->getComponent<BoxCollider>()->setTrigger(true);
    gather->setTag("CoinsGatherPoint");
    ASSERT_TRUE(h.framesUntil([&] { return b->isSleeping(); }, 500));
    // Drops the coin's contact with the floor, so that hits[0] is the trigger entry. The coin is
    // asleep by now, so that entry has to come from the trigger's move alone.
    hits.clear();
    gather->transform().setPosition({0, 0, 0});
    steps(2);
    ASSERT_EQ(countFor(hits, "coin"), 1);
    EXPECT_EQ(hits[0].tag, "CoinsGatherPoint");
    EXPECT_TRUE(hits[0].trigger);
}

TEST(PhysicsWorldLifetime, AWorldTakesInWhatWasEnabledBeforeItAndLetsGoWhenItGoes) {
    testkit::Harness h(Time::kFixedDeltaTime);
    SceneObject* floor = SceneObject::create("floor");
    floor->transform().setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider>(glm::vec3(10, 1, 10));
    SceneObject* coin = SceneObject::create("coin");
    coin->transform().setPosition({0, 2, 0});
    coin->addComponent<SphereCollider>(0.25f);
    Body* body = coin->addComponent<Body>();
    EXPECT_EQ(PhysicsWorld::current(), nullptr);

    // Both objects were enabled while no world existed, so the new world has to collect them
    // itself.
    auto world = std::make_unique<PhysicsWorld>();
    EXPECT_EQ(PhysicsWorld::current(), world.get());
    EXPECT_EQ(world->colliderCount(), 2);
    h.frames(100);
    EXPECT_NEAR(coin->transform().position().y, 0.25f, 0.02f);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);

    world.reset();
    EXPECT_EQ(PhysicsWorld::current(), nullptr);
    EXPECT_FALSE(body->inWorld());
    coin->transform().setPosition({0, 5, 0});
    h.frames(10);  // no world: nothing moves, nothing breaks
    EXPECT_EQ(coin->transform().position(), glm::vec3(0, 5, 0));
    // Switching off and on without a world must not lose the object: the next world has to pick it
    // up and pull it below y = 5 within one frame.
    coin->setActive(false);
    coin->setActive(true);

    PhysicsWorld again;
    h.frames(1);
    EXPECT_LT(coin->transform().position().y, 5.f);
}

TEST(PhysicsWorldLifetime, ASecondWorldIsRefused) {
    testkit::Harness h(Time::kFixedDeltaTime);
    PhysicsWorld first;
    {
        PhysicsWorld second;
        EXPECT_TRUE(h.log().contains(
            LogLevel::Error, "[Physics]: A physics world exists already; the new one is not used"));
        EXPECT_EQ(PhysicsWorld::current(), &first);
    }
    // The refused world is destroyed by now. Its end must not clear the pointer to the first one,
    // and new colliders must still join the first.
    EXPECT_EQ(PhysicsWorld::current(), &first);
    SceneObject* o = SceneObject::create("o");
    o->addComponent<BoxCollider>();
    EXPECT_EQ(first.colliderCount(), 1);
    h.frames(1);
}

}  // namespace
}  // namespace gridlock::physics_test
