/*
 * Feeds zero, negative, NaN, infinite and out-of-range values to the physics API and checks that
 * they are refused. The parameterised suite builds a small scene, takes a snapshot, makes one bad
 * call, then looks for the error in the log and compares a second snapshot with the first.
 * Positions take another path: the transform accepts any number, so the physics side has to notice
 * a bad placement itself. The NonFinitePlacement tests cover that, along with constructors that
 * fall back to defaults.
 */
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "physics_fixture.h"

namespace gridlock::physics_test {
namespace {

// NaN fails every ordered comparison, so a check such as x <= 0 lets it through. That is why NaN
// has its own cases beside the zero and negative ones.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A small world with one of everything; each bad call must log an error and leave it as it
// was: same colliders in the world, same answers to the same queries.
struct Scene {
    SceneObject* wall;
    SceneObject* coin;
    Body* coinBody;
    ConstantForce* force;
};

// One row of the table. The call receives both the world and the scene so that it can target
// either, and it may hold its own expectations about what a refused query returns.
struct BadCall {
    const char* name;
    std::function<void(PhysicsWorld&, Scene&)> call;
    const char* error;  // the start of the expected error line
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadCall.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const BadCall& c, std::ostream* os) {
    *os << c.name;
}

class BadInput : public PhysicsTest, public testing::WithParamInterface<BadCall> {
  protected:
    // The wall is centred at z = 5 with a unit box, so its near face is at z = 4.5. The coin's top
    // is at y = 0.5. Gravity is off for the coin so that stepping does not pull it away from the
    // place the snapshot ray aims at.
    Scene build() {
        Scene s;
        s.wall = box("wall", {0, 0, 5});
        s.coin = sphere("coin", {3, 0, 0}, 0.5f);
        s.coinBody = s.coin->addComponent<Body>();
        s.coinBody->setUseGravity(false);
        s.force = s.coin->addComponent<ConstantForce>();
        return s;
    }
    // Mixes stored properties with query results, so it catches both a bad value that was kept and
    // a collider that was lost or moved while its properties still read correctly.
    struct Snapshot {
        int colliders;
        float wallDistance;
        float coinDistance;
        glm::vec3 wallSize;
        float coinRadius;
        float mass;
        float drag;
        glm::vec3 velocity;
        glm::vec3 gravity;
        // The refused layer calls pair layer 0 with -1 or 32, so a write that slipped through on
        // the valid side would show in this mask.
        LayerMask mask0;
        glm::vec3 force;
        float bounciness;
    };
    // The first ray meets the wall at distance 4.5, the second comes down on the coin at 10 - 0.5
    // = 9.5. A miss is stored as -1, which no real hit distance can equal, so a collider that
    // vanished makes the comparison fail.
    Snapshot snapshot(Scene& s) {
        auto wallHit = world.raycast(Ray{{0, 0, 0}, {0, 0, 1}});
        auto coinHit = world.raycast(Ray{{3, 10, 0}, {0, -1, 0}});
        return {world.colliderCount(),
                wallHit ? wallHit->distance : -1.f,
                coinHit ? coinHit->distance : -1.f,
                s.wall->getComponent<BoxCollider>()->size(),
                s.coin->getComponent<SphereCollider>()->radius(),
                s.coinBody->mass(),
                s.coinBody->drag(),
                s.coinBody->velocity(),
                world.gravity(),
                world.collisionMask(0),
                s.force->force(),
                s.wall->getComponent<BoxCollider>()->bounciness()};
    }
};

// No step runs between the two snapshots, so a difference can come only from the bad call and not
// from the simulation moving on.
TEST_P(BadInput, IsRefusedWithAnErrorAndChangesNothing) {
    const BadCall& bad = GetParam();
    Scene s = build();
    steps(1);
    Snapshot before = snapshot(s);
    // Cleared after the first snapshot, so that only lines written from the bad call onwards can
    // satisfy the search below.
    h.log().clear();
    bad.call(world, s);
    bool logged = false;
    // rfind with position 0 can match only at the start of the line, which makes it a prefix test.
    // The table can therefore stop at "radius nan" and leave the rest of the wording free. Lines
    // of other levels do not count, even with the right text.
    for (const LogLine& line : h.log().lines())
        if (line.level == LogLevel::Error && line.message.rfind(bad.error, 0) == 0) logged = true;
    EXPECT_TRUE(logged) << "expected an error starting with: " << bad.error;
    Snapshot after = snapshot(s);
    EXPECT_EQ(after.colliders, before.colliders);
    // Distances are computed afresh by each query, so they get a few units of rounding slack. The
    // stored values below must match exactly.
    EXPECT_FLOAT_EQ(after.wallDistance, before.wallDistance);
    EXPECT_FLOAT_EQ(after.coinDistance, before.coinDistance);
    // NaN is unequal to itself, so a NaN that had been stored would fail these exact comparisons
    // even if both snapshots held it.
    EXPECT_EQ(after.wallSize, before.wallSize);
    EXPECT_EQ(after.coinRadius, before.coinRadius);
    EXPECT_EQ(after.mass, before.mass);
    EXPECT_EQ(after.drag, before.drag);
    EXPECT_EQ(after.velocity, before.velocity);
    EXPECT_EQ(after.gravity, before.gravity);
    EXPECT_EQ(after.mask0, before.mask0);
    EXPECT_EQ(after.force, before.force);
    EXPECT_EQ(after.bounciness, before.bounciness);
    steps(5);  // and the simulation carries on
}

BoxCollider* wallBox(Scene& s) {
    return s.wall->getComponent<BoxCollider>();
}
SphereCollider* coinSphere(Scene& s) {
    return s.coin->getComponent<SphereCollider>();
}

// The lambda at the end turns each row's name into the test's suffix, giving for example
// Physics/BadInput.IsRefusedWithAnErrorAndChangesNothing/ZeroBoxSize. Names must therefore be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Physics, BadInput,
    testing::Values(
        BadCall{"ZeroBoxSize",
                [](PhysicsWorld&, Scene& s) {
                    // One bad component is enough for a refusal, although the other two are valid.
                    wallBox(s)->setSize({0, 1, 1});
                },
                "[Physics]: Box collider of \"wall\": size (0, 1, 1) must be positive"},
        BadCall{"NegativeBoxSize",
                [](PhysicsWorld&, Scene& s) {
                    wallBox(s)->setSize({1, -2, 1});
                },
                "[Physics]: Box collider of \"wall\": size (1, -2, 1) must be positive"},
        BadCall{"NaNBoxSize",
                [](PhysicsWorld&, Scene& s) {
                    wallBox(s)->setSize({kNaN, 1, 1});
                },
                "[Physics]: Box collider of \"wall\": size (nan, 1, 1)"},
        BadCall{"InfiniteBoxSize",
                [](PhysicsWorld&, Scene& s) {
                    // Infinity is positive, so a sign check alone would accept it; the size has to
                    // be finite as well.
                    wallBox(s)->setSize({1, 1, kInf});
                },
                "[Physics]: Box collider of \"wall\": size (1, 1, inf)"},
        BadCall{"ZeroRadius", [](PhysicsWorld&, Scene& s) { coinSphere(s)->setRadius(0.f); },
                "[Physics]: Sphere collider of \"coin\": radius 0 must be positive"},
        BadCall{"NegativeRadius", [](PhysicsWorld&, Scene& s) { coinSphere(s)->setRadius(-0.5f); },
                "[Physics]: Sphere collider of \"coin\": radius -0.5"},
        BadCall{"NaNRadius", [](PhysicsWorld&, Scene& s) { coinSphere(s)->setRadius(kNaN); },
                "[Physics]: Sphere collider of \"coin\": radius nan"},
        BadCall{"NaNCentre",
                [](PhysicsWorld&, Scene& s) {
                    wallBox(s)->setCenter({0, kNaN, 0});
                },
                "[Physics]: Box collider of \"wall\": centre (0, nan, 0) is not finite"},
        BadCall{"Bounciness", [](PhysicsWorld&, Scene& s) { wallBox(s)->setBounciness(1.5f); },
                "[Physics]: Box collider of \"wall\": bounciness 1.5 is outside 0..1"},
        BadCall{"ZeroMass", [](PhysicsWorld&, Scene& s) { s.coinBody->setMass(0.f); },
                "[Physics]: Body of \"coin\": mass 0 must be positive"},
        BadCall{"NaNMass", [](PhysicsWorld&, Scene& s) { s.coinBody->setMass(kNaN); },
                "[Physics]: Body of \"coin\": mass nan"},
        BadCall{"NaNVelocity",
                [](PhysicsWorld&, Scene& s) {
                    // A velocity may have any sign, so being finite is the only condition named in
                    // the error.
                    s.coinBody->setVelocity({kNaN, 0, 0});
                },
                "[Physics]: Body of \"coin\": velocity (nan, 0, 0) is not finite"},
        BadCall{"InfiniteSpin",
                [](PhysicsWorld&, Scene& s) {
                    s.coinBody->setAngularVelocity({0, kInf, 0});
                },
                "[Physics]: Body of \"coin\": angular velocity (0, inf, 0)"},
        BadCall{"Drag", [](PhysicsWorld&, Scene& s) { s.coinBody->setDrag(2.f); },
                "[Physics]: Body of \"coin\": drag 2 is outside 0..1"},
        BadCall{"NaNDrag", [](PhysicsWorld&, Scene& s) { s.coinBody->setAngularDrag(kNaN); },
                "[Physics]: Body of \"coin\": angular drag nan"},
        BadCall{"NaNForce",
                [](PhysicsWorld&, Scene& s) {
                    s.force->setForce({0, 0, kNaN});
                },
                "[Physics]: Constant force of \"coin\": force (0, 0, nan)"},
        BadCall{"NaNGravity",
                [](PhysicsWorld& w, Scene&) {
                    w.setGravity({0, kNaN, 0});
                },
                "[Physics]: Gravity (0, nan, 0) is not finite"},
        BadCall{"NegativeLayer", [](PhysicsWorld& w, Scene&) { w.setLayerCollision(-1, 0, false); },
                "[Physics]: Layer collision: layer -1 is outside 0..31"},
        BadCall{"Layer32", [](PhysicsWorld& w, Scene&) { w.setLayerCollision(0, 32, false); },
                "[Physics]: Layer collision: layer 32 is outside 0..31"},
        BadCall{"QueryLayer40",
                [](PhysicsWorld& w, Scene&) { EXPECT_FALSE(w.layersCollide(40, 0)); },
                "[Physics]: Layer collision: layer 40"},
        BadCall{"RayFromNaN",
                [](PhysicsWorld& w, Scene&) {
                    // A refused raycast returns an empty result, the same as a miss, so the log
                    // line is what tells the two apart.
                    EXPECT_FALSE(w.raycast(Ray{{kNaN, 0, 0}, {0, 0, 1}}));
                },
                "[Physics]: Raycast from (nan, 0, 0)"},
        BadCall{"RayWithoutDirection",
                [](PhysicsWorld& w, Scene&) {
                    // A zero vector has no direction and cannot be normalised.
                    EXPECT_FALSE(w.raycast(Ray{{0, 0, 0}, {0, 0, 0}}));
                },
                "[Physics]: Raycast from (0, 0, 0) along (0, 0, 0) refused"},
        BadCall{"RayOfNegativeLength",
                [](PhysicsWorld& w, Scene&) {
                    // The same ray without a limit hits the wall, so the empty result here is due
                    // to the negative length.
                    EXPECT_FALSE(w.raycast(Ray{{0, 0, 0}, {0, 0, 1}}, kAllLayers, -1.f));
                },
                "[Physics]: Raycast refused: the maximum distance -1"},
        BadCall{"FlatOverlapBox",
                [](PhysicsWorld& w, Scene&) {
                    // The box is centred on the wall, so an empty result means the query was
                    // refused and not that it looked in an empty place. A zero half extent on one
                    // axis is enough.
                    EXPECT_TRUE(w.overlapBox({0, 0, 5}, {1, 0, 1}, glm::quat(1, 0, 0, 0)).empty());
                },
                "[Physics]: Box overlap at (0, 0, 5) with half extents (1, 0, 1) refused"},
        BadCall{
            "NaNOverlapCentre",
            [](PhysicsWorld& w, Scene&) {
                EXPECT_TRUE(w.overlapBox({kNaN, 0, 5}, {1, 1, 1}, glm::quat(1, 0, 0, 0)).empty());
            },
            "[Physics]: Box overlap at (nan, 0, 5)"},
        BadCall{"ZeroOverlapRotation",
                [](PhysicsWorld& w, Scene&) {
                    // glm::quat takes w first, so (1, 0, 0, 0) in the cases above is no rotation,
                    // while four zeros have no length and describe no rotation at all. Centre and
                    // extents are valid here, which leaves the rotation as the cause.
                    EXPECT_TRUE(w.overlapBox({0, 0, 5}, {1, 1, 1}, glm::quat(0, 0, 0, 0)).empty());
                },
                "[Physics]: Box overlap at (0, 0, 5)"}),
    [](const testing::TestParamInfo<BadCall>& param) { return std::string(param.param.name); });

using NonFinitePlacement = PhysicsTest;

// Covers a collider without a body and one on a kinematic body, the first with NaN and the second
// with infinity. Both must stay where the last good step left them.
TEST_F(NonFinitePlacement, AColliderMovedToNaNKeepsItsPlaceAndFollowsOnceFixed) {
    SceneObject* wall = box("wall", {0, 0, 5});
    SceneObject* car = box("car", {3, 0, 0});
    kinematic(car);
    steps(1);
    Ray toWall{{0, 0, 0}, {0, 0, 1}};
    Ray toCar{{3, 10, 0}, {0, -1, 0}};
    wall->transform().setPosition({kNaN, 0, 5});
    car->transform().setPosition({3, kInf, 0});
    steps(5);
    EXPECT_EQ(h.log().count("[Physics]: Box collider of \"wall\" has a non-finite position, "
                            "rotation or scale; it keeps its last placement until that is fixed"),
              1)
        << "said once, not every step";
    EXPECT_TRUE(world.raycast(toWall)) << "still where it was";
    EXPECT_TRUE(world.raycast(toCar));
    // The new position differs from the old one, so the ray shows whether the collider follows
    // again or is merely stuck at its last good place.
    wall->transform().setPosition({0, 0, 8});
    car->transform().setPosition({3, 0, 0});
    steps(1);
    auto hit = world.raycast(toWall);
    ASSERT_TRUE(hit);
    // Centre at z = 8 less half the unit box gives 7.5; a wall still at z = 5 would give 4.5.
    EXPECT_NEAR(hit->distance, 7.5f, 1e-3f);
}

TEST_F(NonFinitePlacement, AColliderEnabledAtNaNStaysOutUntilFixed) {
    int before = world.colliderCount();
    SceneObject* o = SceneObject::create("lost");
    o->transform().setPosition({0, kNaN, 0});
    o->addComponent<BoxCollider>();
    // Checked before any step: the placement is tested, and the error logged, as soon as the
    // component is added.
    EXPECT_EQ(world.colliderCount(), before);
    EXPECT_TRUE(h.log().contains(LogLevel::Error,
                                 "[Physics]: Box collider of \"lost\" has a non-finite position, "
                                 "rotation or scale; it stays out of the physics world until that "
                                 "is fixed"));
    // Stepping with the position still bad must be harmless; one step after the repair is then
    // enough for the collider to enter.
    steps(3);
    o->transform().setPosition({0, 0, 5});
    steps(1);
    EXPECT_EQ(world.colliderCount(), before + 1);
    EXPECT_TRUE(world.raycast(Ray{{0, 0, 0}, {0, 0, 1}}));
}

TEST_F(NonFinitePlacement, ADynamicBodyTeleportedToNaNStaysPut) {
    SceneObject* coin = sphere("coin", {0, 10, 0}, 0.25f);
    Body* body = coin->addComponent<Body>();
    steps(5);
    // For a dynamic body a written transform is a teleport, so this asks the simulation itself to
    // take a NaN position.
    coin->transform().setPosition({kNaN, kNaN, kNaN});
    steps(5);
    EXPECT_EQ(h.log().count("[Physics]: Body of \"coin\" has a non-finite position or rotation; it "
                            "keeps its last placement until that is fixed"),
              1);
    EXPECT_TRUE(body->inWorld());
    coin->transform().setPosition({0, 10, 0});
    steps(1);
    // Needed beside the comparison below, which minus infinity would pass. Being under 10 after
    // one step shows that the body is falling again and not only restored.
    EXPECT_TRUE(std::isfinite(coin->transform().position().y));
    EXPECT_LT(coin->transform().position().y, 10.f);
}

TEST_F(NonFinitePlacement, ConstructorsRefuseBadSizes) {
    SceneObject* o = SceneObject::create("o");
    // Size and centre are both bad, and each falls back by itself: the size to (1, 1, 1), the
    // centre to the origin.
    auto* b = o->addComponent<BoxCollider>(glm::vec3(0, 1, 1), glm::vec3(kNaN, 0, 0));
    auto* s = o->addComponent<SphereCollider>(-1.f);
    auto* f = o->addComponent<ConstantForce>(glm::vec3(kInf, 0, 0));
    EXPECT_EQ(b->size(), glm::vec3(1.f));
    EXPECT_EQ(b->center(), glm::vec3(0.f));
    EXPECT_EQ(s->radius(), 0.5f);
    EXPECT_EQ(f->force(), glm::vec3(0.f));
    EXPECT_TRUE(h.log().contains(LogLevel::Error,
                                 "[Physics]: Box collider size (0, 1, 1) must be positive and "
                                 "finite; the size stays (1, 1, 1)"));
    EXPECT_TRUE(h.log().contains(LogLevel::Error,
                                 "[Physics]: Collider centre (nan, 0, 0) is not finite; the centre "
                                 "stays at the origin"));
    // A refused argument does not keep the component out: the box and the sphere both join the
    // world with their default shapes.
    EXPECT_EQ(world.colliderCount(), 2);
}

}  // namespace
}  // namespace gridlock::physics_test
