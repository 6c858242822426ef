/*
 * Checks how position, rotation, scale and hierarchy act on each other. Each test creates objects
 * under a fresh harness, sets local or world values and reads back the other side. Yaw is compared
 * exactly, since whole degrees must survive the round trip, while positions get a small tolerance.
 * The parenting tests also look at links, active state, sibling order and the version number.
 */
#include <gtest/gtest.h>

#include "testkit/harness.h"

namespace gridlock {
namespace {

using testkit::Harness;

void expectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Transform, WholeDegreeYawRoundTripsExactlyAndIsNormalised) {
    Harness h;
    Transform& t = SceneObject::create("t")->transform();
    struct Case {
        float written, read;
    };
    for (Case c : {Case{0, 0}, Case{90, 90}, Case{180, 180}, Case{270, 270}, Case{-90, 270},
                   Case{-180, 180}, Case{-270, 90}, Case{360, 0}, Case{450, 90}, Case{1, 1},
                   Case{359, 359}, Case{-15, 345}, Case{137, 137}}) {
        t.setEulerAngles({0, c.written, 0});
        // Compared without tolerance: the angle read is brought into the range from 0 up to but
        // not including 360, so -90 reads as 270, 450 as 90 and 360 as 0.
        EXPECT_EQ(t.eulerAngles().y, c.read) << "yaw " << c.written;
        EXPECT_EQ(t.eulerAngles().x, 0.f);
        EXPECT_EQ(t.eulerAngles().z, 0.f);
        t.setLocalEulerAngles({0, c.written, 0});
        EXPECT_EQ(t.localEulerAngles().y, c.read);
    }
}

TEST(Transform, PitchThenYawMatchesTheCameraConvention) {
    Harness h;
    Transform& t = SceneObject::create("cam")->transform();
    t.setEulerAngles({50, 345, 0});
    glm::vec3 e = t.eulerAngles();
    EXPECT_EQ(e.x, 50.f);
    EXPECT_EQ(e.y, 345.f);
    EXPECT_EQ(e.z, 0.f);
    EXPECT_LT(t.forward().y, 0.f) << "positive pitch looks down";
    // Positive yaw turns clockwise seen from above: +z becomes +x at 90.
    t.setEulerAngles({0, 90, 0});
    expectNear(t.forward(), {1, 0, 0});
}

TEST(Transform, WorldPlacementComposesThroughParents) {
    Harness h;
    SceneObject* parent = SceneObject::create("parent");
    SceneObject* child = SceneObject::create("child", &parent->transform());
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    child->transform().setLocalPosition({0, 0, 1});
    // Scale comes first, then rotation, then the parent's position: (0, 0, 1) doubles to (0, 0,
    // 2), yaw 90 turns it to (2, 0, 0), and adding 10 gives x 12.
    expectNear(child->transform().position(), {12, 0, 0});
    EXPECT_EQ(child->transform().eulerAngles().y, 90.f);
    expectNear(child->transform().lossyScale(), {2, 2, 2});

    // A world position is taken back through the parent: (10, 5, 0) less (10, 0, 0) leaves (0, 5,
    // 0), which yaw does not change, and halving for the scale gives 2.5.
    child->transform().setPosition({10, 5, 0});
    expectNear(child->transform().localPosition(), {0, 2.5f, 0});
    expectNear(parent->transform().inverseTransformPoint({12, 0, 0}), {0, 0, 1});
}

TEST(Transform, ReparentingKeepsOrResetsWorldPlacement) {
    Harness h;
    SceneObject* a = SceneObject::create("a");
    SceneObject* b = SceneObject::create("b");
    a->transform().setPosition({5, 0, 0});
    a->transform().setEulerAngles({0, 90, 0});
    b->transform().setPosition({1, 2, 3});
    b->transform().setEulerAngles({0, 45, 0});

    // With true the world placement stays and the local values are refitted: world yaw 45 under a
    // parent at 90 means -45 locally.
    b->transform().setParent(&a->transform(), true);
    expectNear(b->transform().position(), {1, 2, 3});
    EXPECT_EQ(b->transform().eulerAngles().y, 45.f);
    EXPECT_EQ(a->transform().childCount(), 1);
    EXPECT_EQ(b->scene(), a->scene());

    b->transform().setParent(nullptr, true);
    expectNear(b->transform().position(), {1, 2, 3});
    EXPECT_EQ(a->transform().childCount(), 0);

    b->transform().setParent(&a->transform(), false);  // local values kept as they were
    expectNear(b->transform().localPosition(), {1, 2, 3});
    // The unchanged local numbers now count from the parent: yaw 90 turns (1, 2, 3) into (3, 2,
    // -1), and adding its position gives (8, 2, -1).
    expectNear(b->transform().position(), a->transform().transformPoint({1, 2, 3}));
}

TEST(Transform, ReparentingFollowsTheParentsActiveState) {
    Harness h;
    SceneObject* off = SceneObject::create("off");
    off->setActive(false);
    SceneObject* o = SceneObject::create("o");
    o->transform().setParent(&off->transform());
    EXPECT_FALSE(o->activeInHierarchy());
    // Detaching brings the object back to active, so the parent only masked its state and did not
    // overwrite the object's own setting.
    o->transform().setParent(nullptr);
    EXPECT_TRUE(o->activeInHierarchy());
}

TEST(Transform, ACycleIsRefused) {
    Harness h;
    SceneObject* a = SceneObject::create("a");
    SceneObject* b = SceneObject::create("b", &a->transform());
    // b already hangs below a, so accepting this would close a loop and a walk up the parents
    // would never end. The call leaves both links as they were.
    a->transform().setParent(&b->transform());
    EXPECT_EQ(a->transform().parent(), nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
}

TEST(Transform, SiblingOrderCanBeChanged) {
    Harness h;
    SceneObject* p = SceneObject::create("p");
    for (const char* n : {"x", "y", "z"})
        SceneObject::create(n, &p->transform());
    // Moving x to the end closes the gap it leaves: the order becomes y, z, x, which puts z at
    // index 1.
    p->transform().child(0)->setAsLastSibling();
    EXPECT_EQ(p->transform().child(0)->object().name(), "y");
    EXPECT_EQ(p->transform().child(2)->object().name(), "x");
    EXPECT_EQ(p->transform().find("z")->siblingIndex(), 1);
    EXPECT_EQ(p->transform().child(3), nullptr);
}

TEST(Transform, VersionGrowsWhenAnAncestorMoves) {
    Harness h;
    SceneObject* p = SceneObject::create("p");
    SceneObject* c = SceneObject::create("c", &p->transform());
    auto before = c->transform().version();
    p->transform().setLocalPosition({1, 0, 0});
    // The child's local values did not change, but its world placement did, so its version must
    // grow for anyone comparing versions to notice.
    EXPECT_GT(c->transform().version(), before);
}

}  // namespace
}  // namespace gridlock
