/*
 * Checks rays and overlap boxes against small scenes without running a physics step, so the
 * answers must reflect edits to transforms, sizes, layers and enabled flags made just before the
 * query. A ray gives the closest hit, if there is one, within a layer mask and a maximum distance;
 * overlapBox gives the colliders touching an oriented box described by its half extents. Expected
 * distances run to surfaces, not centres: a unit box at z = 5 is hit at 4.5.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"
#include "platform/core/camera.h"

namespace gridlock::physics_test {
namespace {

using testing::UnorderedElementsAre;
using QueryTest = PhysicsTest;

// Two boxes on the z axis: "near" (layer 8) with its face at 4.5, "far" (layer 9) at 9.5.
struct RayCase {
    LayerMask mask;
    float maxDistance;
    const char* expected;  // null: no hit
    float distance;
};

void PrintTo(const RayCase& c, std::ostream* os) {
    *os << "mask " << c.mask << ", up to " << c.maxDistance;
}

class RayMasksAndDistances : public PhysicsTest, public testing::WithParamInterface<RayCase> {};

TEST_P(RayMasksAndDistances, FindTheClosestColliderAllowed) {
    box("near", {0, 0, 5}, glm::vec3(1.f), 8);
    box("far", {0, 0, 10}, glm::vec3(1.f), 9);
    const RayCase& c = GetParam();
    auto hit = world.raycast(Ray{{0, 0, 0}, {0, 0, 1}}, c.mask, c.maxDistance);
    if (!c.expected) {
        // The message is built only when the check fails, which means there is a hit to read the
        // name from.
        EXPECT_FALSE(hit) << hit->object->name();
        return;
    }
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), c.expected);
    EXPECT_EQ(hit->collider, hit->object->getComponent<BoxCollider>());
    EXPECT_EQ(hit->body, nullptr);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.f, 1e-4f);
}

// The limits 4.6 and 4.4 lie on either side of the near face at 4.5: the first hits although the
// box's centre at 5 is out of reach, the second misses. With layer 9 alone, the near box does not
// block the far one. An empty mask or a zero distance finds nothing.
INSTANTIATE_TEST_SUITE_P(
    Physics, RayMasksAndDistances,
    testing::Values(RayCase{kAllLayers, PhysicsWorld::kUnlimited, "near", 4.5f},
                    RayCase{layerBit(9), PhysicsWorld::kUnlimited, "far", 9.5f},
                    RayCase{layerBit(8) | layerBit(9), 100.f, "near", 4.5f},
                    RayCase{layerBit(8), 4.6f, "near", 4.5f},
                    RayCase{layerBit(8), 4.4f, nullptr, 0.f},
                    RayCase{layerBit(9), 9.f, nullptr, 0.f},
                    RayCase{layerBit(10), 100.f, nullptr, 0.f}, RayCase{0, 100.f, nullptr, 0.f},
                    RayCase{kAllLayers, 0.f, nullptr, 0.f}));

TEST_F(QueryTest, RaysHitTriggers) {
    SceneObject* button = box("button", {0, 0, 5}, {2, 1, 1}, 10);
    button->setTag("WorldSpaceButton");
    button->getComponent<BoxCollider>()->setTrigger(true);
    auto hit = world.raycast(Ray{{0, 0, 0}, {0, 0, 1}}, layerBit(10));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, button);
    EXPECT_TRUE(hit->collider->isTrigger());
}

// The box spans -2 to 2, so the ray starts inside and leaves through the face at z = 2. That exit
// face must not count either.
TEST_F(QueryTest, ARayStartingInsideAColliderDoesNotHitIt) {
    box("around", {0, 0, 0}, glm::vec3(4.f));
    box("beyond", {0, 0, 10});
    auto hit = world.raycast(Ray{{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "beyond");
}

// The front of the ball is at 10 - 2 = 8. The distance is in world units, not multiples of the
// direction, which would give 1.6.
TEST_F(QueryTest, RaysHitSpheresAndAcceptDirectionsOfAnyLength) {
    sphere("ball", {0, 0, 10}, 2.f);
    auto hit = world.raycast(Ray{{0, 0, 0}, {0, 0, 5}});
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 8.f, 1e-3f);
}

TEST_F(QueryTest, ACameraRayThroughAScreenPointFindsWhatIsDrawnThere) {
    SceneObject* cameraObject = SceneObject::create("camera");
    Camera* camera = cameraObject->addComponent<Camera>();
    cameraObject->transform().setPosition({0, 10, -10});
    cameraObject->transform().setEulerAngles({45, 0, 0});
    SceneObject* car = box("car", {2, 0.5f, 3}, glm::vec3(1.f), 8);
    // This is the middle of the car's top face (0.5 + 0.5 = 1), seen from above. Projecting it and
    // casting back through the same pixel must land at that height.
    glm::vec3 onScreen = camera->worldToScreenPoint({2, 1, 3});
    auto hit = world.raycast(*camera, {onScreen.x, onScreen.y}, layerBit(8), 200.f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, car);
    EXPECT_NEAR(hit->point.y, 1.f, 1e-3f);
    EXPECT_FALSE(world.raycast(*camera, {onScreen.x + 100, onScreen.y}, layerBit(8), 200.f));
    EXPECT_FALSE(world.raycast(*camera, {onScreen.x, onScreen.y}, layerBit(9), 200.f));
}

TEST_F(QueryTest, QueriesSeeTheSceneAsItIsNow) {
    SceneObject* target = box("target", {0, 0, 5});
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    ASSERT_TRUE(world.raycast(ray));
    target->transform().setPosition({3, 0, 5});  // no step in between
    EXPECT_FALSE(world.raycast(ray));
    target->transform().setPosition({0, 0, 5});
    target->setActive(false);
    EXPECT_FALSE(world.raycast(ray)) << "deactivation removes it at once";
    target->setActive(true);
    ASSERT_TRUE(world.raycast(ray));
    target->getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(world.raycast(ray));
    target->getComponent<BoxCollider>()->setEnabled(true);
    // Half of the new depth is 1.5, so the face moves to 5 - 1.5 = 3.5; the centre offset of -1
    // below then brings it to 2.5.
    target->getComponent<BoxCollider>()->setSize({1, 1, 3});
    auto hit = world.raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.5f, 1e-3f) << "resized at once";
    target->getComponent<BoxCollider>()->setCenter({0, 0, -1});
    hit = world.raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);
    // Scaled about the object's origin: centre at 5 - 1.5, half depth 1.5 * 1.5.
    target->transform().setLocalScale({1, 1, 1.5f});
    hit = world.raycast(ray);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 3.5f - 2.25f, 1e-3f);
}

TEST_F(QueryTest, AnObjectsNewLayerCountsAtOnce) {
    SceneObject* car = box("car", {0, 0, 5}, glm::vec3(1.f), 8);
    Ray ray{{0, 0, 0}, {0, 0, 1}};
    EXPECT_TRUE(world.raycast(ray, layerBit(8)));
    car->setLayer(9);
    EXPECT_FALSE(world.raycast(ray, layerBit(8)));
    EXPECT_TRUE(world.raycast(ray, layerBit(9)));
    EXPECT_THAT(world.overlapBox({0, 0, 5}, glm::vec3(1.f), glm::quat(1, 0, 0, 0), layerBit(9)),
                UnorderedElementsAre(car->getComponent<BoxCollider>()));
}

TEST_F(QueryTest, OverlapFindsTheBoxOnLayer8AndIgnoresTheOneOnLayer9) {
    SceneObject* car = box("car", {0, 0, 0}, glm::vec3(1.f), 8);
    box("obstacle", {1, 0, 0}, glm::vec3(1.f), 9);
    // With half extents of 1 the query spans x from -0.5 to 1.5 and covers both boxes, so only the
    // mask can leave the obstacle out.
    std::vector<Collider*> found =
        world.overlapBox({0.5f, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0), layerBit(8));
    EXPECT_THAT(found, UnorderedElementsAre(car->getComponent<BoxCollider>()));
    found = world.overlapBox({0.5f, 0, 0}, {1, 1, 1}, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(found.size(), 2u);
}

TEST_F(QueryTest, OverlapUsesTheBoxOrientation) {
    // A thin box along x misses a box beside the axis unless turned towards it.
    SceneObject* side = box("side", {0, 0, 3}, glm::vec3(1.f));
    struct Case {
        float yaw;
        bool found;
    };
    // The side box begins at z = 2.5. Turned 90 degrees either way, the half extent of 3 reaches
    // it; at 45 degrees the furthest corner comes to about (3 + 0.2) * 0.707 = 2.26 and falls
    // short.
    for (Case c : {Case{0.f, false}, Case{90.f, true}, Case{45.f, false}, Case{-90.f, true}}) {
        glm::quat turn = glm::angleAxis(glm::radians(c.yaw), glm::vec3(0, 1, 0));
        std::vector<Collider*> found = world.overlapBox({0, 0, 0}, {3, 0.2f, 0.2f}, turn);
        EXPECT_EQ(found.size() == 1, c.found) << "yaw " << c.yaw;
        if (c.found && found.size() == 1) {
            EXPECT_EQ(found[0], side->getComponent<BoxCollider>());
        }
    }
}

TEST_F(QueryTest, OverlapFindsTriggersKinematicAndDynamicParts) {
    SceneObject* trigger = box("trigger", {0, 0, 0});
    trigger->getComponent<BoxCollider>()->setTrigger(true);
    SceneObject* car = box("car", {0, 0, 1});
    kinematic(car);
    SceneObject* coin = sphere("coin", {1, 0, 0}, 0.3f);
    coin->addComponent<Body>()->setUseGravity(false);
    // One collider has no body, one is kinematic and one dynamic. The query spans -0.5 to 1.5 on x
    // and z, which takes in all three.
    EXPECT_THAT(
        world.overlapBox({0.5f, 0, 0.5f}, glm::vec3(1.f), glm::quat(1, 0, 0, 0)),
        UnorderedElementsAre(trigger->getComponent<BoxCollider>(), car->getComponent<BoxCollider>(),
                             coin->getComponent<SphereCollider>()));
    EXPECT_TRUE(world.overlapBox({5, 0, 5}, glm::vec3(1.f), glm::quat(1, 0, 0, 0)).empty());
}

}  // namespace
}  // namespace gridlock::physics_test
