// [SECTION] index
//   every kind  each simple operation on its own channel
//   moves       delayed starts, overshoot, single axes
//   rotations   Euler and quaternion rotations
//   scales      push and ping-pong
//   following   paths and follows
//   looking     look-at in 2D and 3D
//   curves      shake, Bezier moves, field of view
//   generic     actions and Bezier evaluation

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/gtc/epsilon.hpp>

#include "platform/core/camera.h"
#include "platform/core/scene_object.h"
#include "scheduler_fixture.h"
#include "tween/bezier.h"
#include "tween/tween_extensions.h"
#include "tween/tween_kinds_paths.h"

namespace Kestrel {
namespace {

using gridlock::SceneObject;
using gridlock::Transform;
using testing::SchedulerRig;
namespace TE = TweenExtensions;

// A one-second tween is therefore at 0.5 after ten frames and done after twenty, which the frame
// counts below rely on.
constexpr double kStep = 0.05;  // 20 frames a second: progress lands on round numbers

// Compares component by component, so a failure shows which axis is off. A tolerance of 0 asks for
// exact equality, since EXPECT_NEAR accepts a difference equal to it.
void expectNear(glm::vec3 actual, glm::vec3 expected, float tolerance = 1e-4f,
                const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

// q and -q are the same rotation, and swapping one for the other flips the sign of the dot
// product, hence the inner abs. Both arguments must be of unit length. The tolerance applies to
// the cosine of half the angle between them, so 1e-4 lets through about 1.6 degrees.
bool sameRotation(glm::quat a, glm::quat b, float tolerance = 1e-4f) {
    return std::abs(std::abs(glm::dot(a, b)) - 1.f) < tolerance;
}

// ---------------------------------------------------------------------------------------
// [SECTION] every kind

// Every simple kind over one second: halfway and at the end it must have written the right
// value to the right channel, and nothing else.
TEST(PlacementKinds, EachOperationAnimatesItsOwnChannel) {
    using Start = std::function<TweenCasePtr(Transform&)>;
    using Read = std::function<glm::vec3(const Transform&)>;
    // The readers return the whole vector, so an axis the operation should have left alone is
    // checked as well. World and local position differ by the parent's 10 on x, which shows a
    // tween writing in the wrong space.
    const Read position = [](const Transform& t) { return t.position(); };
    const Read local = [](const Transform& t) { return t.localPosition(); };
    const Read scale = [](const Transform& t) { return t.localScale(); };
    struct Case {
        const char* name;
        Start start;
        Read read;
        glm::vec3 half, end;
    };
    // The object starts at world (1, 2, 3) with scale 1, under a parent at (10, 0, 0).
    const Case cases[] = {
        {"DOMove",
         [](Transform& t) {
             return TE::DOMove(t, {3, 4, 5}, 1.f);
         },
         position,
         {2, 3, 4},
         {3, 4, 5}},
        {"DOMoveDelay",
         [](Transform& t) {
             return TE::DOMoveDelay(t, {3, 4, 5}, 1.f);
         },
         position,
         {2, 3, 4},
         {3, 4, 5}},
        {"DOMoveX",
         [](Transform& t) { return TE::DOMoveX(t, 5.f, 1.f); },
         position,
         {3, 2, 3},
         {5, 2, 3}},
        {"DOMoveY",
         [](Transform& t) { return TE::DOMoveY(t, 6.f, 1.f); },
         position,
         {1, 4, 3},
         {1, 6, 3}},
        {"DOMoveZ",
         [](Transform& t) { return TE::DOMoveZ(t, 7.f, 1.f); },
         position,
         {1, 2, 5},
         {1, 2, 7}},
        {"DOMoveXZ",
         [](Transform& t) { return TE::DOMoveXZ(t, 3.f, 5.f, 1.f); },
         position,
         {2, 2, 4},
         {3, 2, 5}},
        {"DOLocalMove",
         [](Transform& t) {
             // The local start is (1 - 10, 2, 3) = (-9, 2, 3), so a target of -7 passes -8
             // halfway.
             return TE::DOLocalMove(t, {-7, 2, 3}, 1.f);
         },
         local,
         {-8, 2, 3},
         {-7, 2, 3}},
        {"DOLocalMoveX",
         [](Transform& t) { return TE::DOLocalMoveX(t, -5.f, 1.f); },
         local,
         {-7, 2, 3},
         {-5, 2, 3}},
        {"DOLocalMoveY",
         [](Transform& t) { return TE::DOLocalMoveY(t, 0.f, 1.f); },
         local,
         {-9, 1, 3},
         {-9, 0, 3}},
        {"DOLocalMoveZ",
         [](Transform& t) { return TE::DOLocalMoveZ(t, 1.f, 1.f); },
         local,
         {-9, 2, 2},
         {-9, 2, 1}},
        {"DOScale(2)",
         [](Transform& t) { return TE::DOScale(t, 2.f, 1.f); },
         scale,
         {1.5f, 1.5f, 1.5f},
         {2, 2, 2}},
        {"DOScale(vec)",
         [](Transform& t) { return TE::DOScale(t, glm::vec3(3, 1, 0), 1.f); },
         scale,
         {2, 1, 0.5f},
         {3, 1, 0}},
        {"DOScaleX",
         [](Transform& t) { return TE::DOScaleX(t, 3.f, 1.f); },
         scale,
         {2, 1, 1},
         {3, 1, 1}},
        {"DOScaleY",
         [](Transform& t) { return TE::DOScaleY(t, 3.f, 1.f); },
         scale,
         {1, 2, 1},
         {1, 3, 1}},
        {"DOScaleZ",
         [](Transform& t) { return TE::DOScaleZ(t, 3.f, 1.f); },
         scale,
         {1, 1, 2},
         {1, 1, 3}},
    };
    for (const Case& c : cases) {
        SchedulerRig rig(kStep);
        SceneObject* parent = SceneObject::create("parent");
        parent->transform().setPosition({10, 0, 0});
        SceneObject* o = SceneObject::create("o", &parent->transform());
        // This sets the world position, so the child has to be parented and the parent placed
        // first; the local x then comes out as -9.
        o->transform().setPosition({1, 2, 3});
        TweenCasePtr t = c.start(o->transform());
        rig.h.frames(10);
        expectNear(c.read(o->transform()), c.half, 1e-4f, std::string(c.name) + " halfway");
        rig.h.frames(10);
        EXPECT_TRUE(t->isCompleted) << c.name;
        expectNear(c.read(o->transform()), c.end, 1e-5f, std::string(c.name) + " at the end");
    }
}

// ---------------------------------------------------------------------------------------
// [SECTION] moves

TEST(PlacementKinds, DelayedMoveStartsFromWhereTheObjectWasWhenCalled) {
    SchedulerRig rig(kStep);
    SceneObject* o = SceneObject::create("o");
    // The start is taken at this call, not when the delay ends. Halfway from (0, 0, 0) is (5, 0,
    // 0); had it been taken after the object was moved to (5, 5, 5), halfway would be (7.5, 2.5,
    // 2.5).
    TweenCasePtr t = TE::DOMove(*o, {10, 0, 0}, 1.f, 1.f);
    o->transform().setPosition({5, 5, 5});  // something else moves it meanwhile
    rig.h.frames(19);
    expectNear(o->transform().position(), {5, 5, 5}, 0.f, "left alone during the delay");
    rig.h.frames(11);  // delay over, then 10 ticks of progress
    // The tolerance of 0.6 allows for one tick more or less, 0.5 units each.
    expectNear(o->transform().position(), {5, 0, 0}, 0.6f, "from the position at the call");
    rig.h.frames(20);
    expectNear(o->transform().position(), {10, 0, 0}, 0.f);
}

// BackOut is at about 1.375 at half progress, or x = 13.75, so reading the position once a frame
// is enough to see it beyond 10.5. Completion lands on the target itself, which is why the last
// comparison can be exact.
TEST(PlacementKinds, OvershootingEasingPassesTheEndAndCompletesOnIt) {
    SchedulerRig rig(kStep);
    SceneObject* o = SceneObject::create("o");
    TweenCasePtr t = TE::DOMove(*o, {10, 0, 0}, 1.f)->SetEasing(Ease::Type::BackOut);
    float furthest = 0.f;
    while (!t->isCompleted) {
        rig.h.frames(1);
        furthest = std::max(furthest, o->transform().position().x);
    }
    EXPECT_GT(furthest, 10.5f);
    EXPECT_EQ(o->transform().position(), glm::vec3(10, 0, 0));
}

TEST(PlacementKinds, SingleAxisMoveKeepsTheOtherAxesOfSomeoneElse) {
    SchedulerRig rig(kStep);
    SceneObject* o = SceneObject::create("o");
    TE::DOMoveX(*o, 4.f, 1.f);
    for (int i = 1; i <= 10; ++i) {
        glm::vec3 p = o->transform().position();
        // The other system writes y before the frame runs, so a tween that wrote back a y stored
        // at its start would undo it and fail the check.
        o->transform().setPosition({p.x, static_cast<float>(i), p.z});  // another system's y
        rig.h.frames(1);
        EXPECT_EQ(o->transform().position().y, static_cast<float>(i));
    }
    EXPECT_NEAR(o->transform().position().x, 2.f, 1e-4f);
}

// ---------------------------------------------------------------------------------------
// [SECTION] rotations

TEST(PlacementKinds, EulerRotationsDoNotWrapAround) {
    // The angles are blended as plain numbers: 350 + 0.5 * (10 - 350) = 180. A shortest-way turn
    // would pass through 0 instead. The world and local versions must agree on this.
    for (bool local : {false, true}) {
        SchedulerRig rig(kStep);
        SceneObject* o = SceneObject::create("o");
        o->transform().setEulerAngles({0, 350, 0});
        if (local)
            TE::DOLocalRotate(*o, glm::vec3(0, 10, 0), 1.f);
        else
            TE::DORotate(*o, glm::vec3(0, 10, 0), 1.f);
        rig.h.frames(10);
        EXPECT_NEAR(o->transform().eulerAngles().y, 180.f, 1e-2f) << "turns back through 180";
        rig.h.frames(10);
        EXPECT_NEAR(o->transform().eulerAngles().y, 10.f, 1e-3f);
    }
}

// Deactivating the object stops the local Euler turn and the constant rotation, while the move
// runs on and completes on the inactive object. A killed tween is neither active nor completed, so
// code that waits for isCompleted alone would not see it end.
TEST(PlacementKinds, DeactivationKillsOnlyTheLocalEulerRotation) {
    SchedulerRig rig(kStep);
    SceneObject* o = SceneObject::create("o");
    TweenCasePtr spin = TE::DOLocalRotate(*o, glm::vec3(0, 90, 0), 1.f);
    TweenCasePtr constant = TE::DORotateConstant(*o, glm::vec3(0, 0, 90), 1.f);
    TweenCasePtr move = TE::DOMove(*o, {1, 0, 0}, 1.f);
    rig.h.frames(2);
    o->setActive(false);
    rig.h.frames(1);
    EXPECT_FALSE(spin->isActive);
    EXPECT_FALSE(constant->isActive);
    EXPECT_TRUE(move->isActive);
    rig.h.frames(20);
    EXPECT_TRUE(move->isCompleted);
    EXPECT_FALSE(spin->isCompleted);
}

TEST(PlacementKinds, QuaternionRotationsBlendAndEndExactly) {
    SchedulerRig rig(kStep);
    SceneObject* parent = SceneObject::create("parent");
    // With the parent turned 90 degrees, the world and local rotations of o differ, so reaching
    // the target in world space shows that the parent is taken into account.
    parent->transform().setEulerAngles({0, 90, 0});
    SceneObject* o = SceneObject::create("o", &parent->transform());
    const glm::quat target = Transform::fromEuler({0, 0, 90});
    TE::DORotate(*o, target, 1.f);
    SceneObject* p = SceneObject::create("p");
    TE::DOLocalRotate(*p, Transform::fromEuler({90, 0, 0}), 1.f);
    rig.h.frames(10);
    EXPECT_TRUE(sameRotation(p->transform().localRotation(), Transform::fromEuler({45, 0, 0})));
    rig.h.frames(10);
    EXPECT_TRUE(sameRotation(o->transform().rotation(), target));
    EXPECT_TRUE(sameRotation(p->transform().localRotation(), Transform::fromEuler({90, 0, 0})));
}

// ---------------------------------------------------------------------------------------
// [SECTION] scales

TEST(PlacementKinds, PushScaleRunsTwoPhases) {
    // The two durations add up: 0.2 s from 1 to 1.2, then 0.3 s from 1.2 to 1. The first phase
    // ends on frame 4, so after frame 7 the second is 0.15 s in, half of its time.
    SchedulerRig rig(kStep);
    SceneObject* o = SceneObject::create("o");
    TweenCasePtr t = TE::DOPushScale(*o, 1.2f, 1.f, 0.2f, 0.3f);
    EXPECT_FLOAT_EQ(t->duration, 0.5f);
    rig.h.frames(2);  // 0.1 s: halfway from 1 to 1.2
    EXPECT_NEAR(o->transform().localScale().x, 1.1f, 1e-4f);
    rig.h.frames(5);  // 0.35 s: halfway from 1.2 to 1
    EXPECT_NEAR(o->transform().localScale().y, 1.1f, 1e-4f);
    rig.h.frames(3);
    EXPECT_EQ(o->transform().localScale(), glm::vec3(1.f));
    EXPECT_TRUE(t->isCompleted);
}

TEST(PlacementKinds, PingPongScaleGrowsAndShrinks) {
    SchedulerRig rig(kStep);
    SceneObject* o = SceneObject::create("o");
    // The scale of 5 plays no part: the tween goes from 0.9 to 1.1 in the first half of its time
    // and back to 0.9 in the other.
    o->transform().setLocalScale(glm::vec3(5.f));
    TweenCasePtr t = TE::DOPingPongScale(*o, 0.9f, 1.1f, 1.f);
    EXPECT_EQ(t->tweenType, TweenType::Frame);
    rig.h.frames(5);
    EXPECT_NEAR(o->transform().localScale().x, 1.0f, 1e-4f);
    rig.h.frames(5);  // 0.5 s
    EXPECT_NEAR(o->transform().localScale().x, 1.1f, 1e-4f);
    rig.h.frames(5);  // 0.75 s
    EXPECT_NEAR(o->transform().localScale().z, 1.0f, 1e-4f);
    rig.h.frames(5);
    EXPECT_TRUE(t->isCompleted);
    EXPECT_EQ(o->transform().localScale(), glm::vec3(0.9f));
}

// ---------------------------------------------------------------------------------------
// [SECTION] following

TEST(PlacementKinds, PathGivesEachLegItsShareOfTheTime) {
    SchedulerRig rig(kStep);
    SceneObject* o = SceneObject::create("o");
    // Legs of length 1, 2 and 1: the middle one takes half the time.
    TweenCasePtr t = TE::DoPath(*o, {{1, 0, 0}, {1, 2, 0}, {2, 2, 0}}, 1.f);
    // The concrete type is needed to read maxStateValues, the running share of the length at the
    // end of each leg: 1/4, 3/4 and 4/4. At 0.5 s the object is (0.5 - 0.25) / 0.5 = half way
    // along the middle leg, at y = 1.
    auto path = std::dynamic_pointer_cast<TweenCasePath>(t);
    ASSERT_TRUE(path);
    EXPECT_THAT(path->maxStateValues, ::testing::ElementsAre(0.25f, 0.75f, 1.f));
    rig.h.frames(5);
    expectNear(o->transform().position(), {1, 0, 0});
    rig.h.frames(5);
    expectNear(o->transform().position(), {1, 1, 0});
    rig.h.frames(5);
    expectNear(o->transform().position(), {1, 2, 0});
    rig.h.frames(5);
    EXPECT_EQ(o->transform().position(), glm::vec3(2, 2, 0));
}

TEST(PlacementKinds, FollowCompletesOnlyOnceWithinTheDistance) {
    SchedulerRig rig(kStep);
    SceneObject* chaser = SceneObject::create("chaser");
    SceneObject* runner = SceneObject::create("runner");
    runner->transform().setPosition({10, 0, 0});
    TweenCasePtr t = TE::DoFollow(*chaser, *runner, 2.f, 0.5f, 0.f);  // 0.1 units a frame
    for (int i = 0; i < 40; ++i) {
        // The runner moves by as much as the chaser covers in a frame, 2 * 0.05 = 0.1, so the gap
        // stays at 10 and the tween cannot complete; after 40 frames the chaser is at 4.
        runner->transform().translate({0.1f, 0, 0});  // keeps its distance
        rig.h.frames(1);
    }
    EXPECT_FALSE(t->isCompleted);
    EXPECT_NEAR(chaser->transform().position().x, 4.f, 1e-3f);
    int frames = 0;
    // The cap of 200 frames ends the loop, and the count below then fails, if the follow does not
    // complete.
    while (!t->isCompleted && frames < 200) {
        rig.h.frames(1);
        ++frames;
    }
    // 10 units apart, closing at 0.1 a frame, done when 0.5 or less remain.
    EXPECT_NEAR(frames, 95, 1);
    // Completion puts the chaser on the runner although up to 0.5 was left, so the object can jump
    // by that distance on the last frame.
    EXPECT_EQ(chaser->transform().position(), runner->transform().position());
}

TEST(PlacementKinds, FollowDiesWithEitherObject) {
    SchedulerRig rig(kStep);
    SceneObject* chaser = SceneObject::create("chaser");
    SceneObject* runner = SceneObject::create("runner");
    runner->transform().setPosition({10, 0, 0});
    TweenCasePtr t = TE::DoFollow(*chaser, *runner, 1.f, 0.1f, 0.f);
    rig.h.frames(1);
    // The followed object is destroyed after the tween has run for a frame. The tween is then
    // dropped without counting as completed, unlike one that has caught up.
    gridlock::destroy(runner);
    rig.h.frames(2);
    EXPECT_FALSE(t->isActive);
    EXPECT_FALSE(t->isCompleted);
}

// ---------------------------------------------------------------------------------------
// [SECTION] looking

TEST(PlacementKinds, LookAt2DUpTowardsAPointOnTheRightEndsAtMinusNinety) {
    SchedulerRig rig(kStep);
    SceneObject* o = SceneObject::create("o");
    o->transform().setPosition({1, 1, 0});
    // The point lies along +x from the object, and turning the up axis (0, 1) onto that direction
    // takes -90 degrees about z.
    TweenCasePtr t = TE::DOLookAt2D(*o, {5, 1, 0}, LookAtType::Up, 1.f);
    rig.h.frames(20);
    EXPECT_TRUE(t->isCompleted);
    EXPECT_TRUE(sameRotation(o->transform().rotation(), Transform::fromEuler({0, 0, -90})));

    SceneObject* r = SceneObject::create("r");
    // For Right the axis to turn is +x and the point is straight up, a turn of +90 degrees, so
    // half the time gives 45.
    TE::DOLookAt2D(*r, {0, 3, 0}, LookAtType::Right, 1.f);
    rig.h.frames(10);
    EXPECT_NEAR(r->transform().eulerAngles().z, 45.f, 1e-3f);
}

TEST(PlacementKinds, LookAtEndsFacingThePoint) {
    SchedulerRig rig(kStep);
    SceneObject* o = SceneObject::create("o");
    o->transform().setPosition({0, 0, 0});
    // An unrotated object faces +z, so facing +x takes a turn of 90 degrees about y, 45 of it at
    // half time.
    TE::DOLookAt(*o, {10, 0, 0}, 1.f);
    rig.h.frames(10);
    EXPECT_TRUE(sameRotation(o->transform().rotation(), Transform::fromEuler({0, 45, 0})));
    rig.h.frames(10);
    expectNear(o->transform().forward(), {1, 0, 0});
}

// ---------------------------------------------------------------------------------------
// [SECTION] curves

TEST(PlacementKinds, ShakeStaysWithinItsGrowingReachAndSettlesBack) {
    SchedulerRig rig(kStep);
    SceneObject* o = SceneObject::create("o");
    o->transform().setPosition({2, 2, 2});
    TweenCasePtr t = TE::DOShake(*o, 0.5f, 1.f);
    bool moved = false;
    // The loop stops at frame 19 because the twentieth completes the shake and puts the object
    // back. Distance is checked rather than position, so the direction is left open: on frame 10
    // the distance must be 0.5 * 10 / 20 = 0.25.
    for (int i = 1; i <= 19; ++i) {
        rig.h.frames(1);
        float reach = glm::distance(o->transform().position(), glm::vec3(2, 2, 2));
        EXPECT_NEAR(reach, 0.5f * i / 20.f, 1e-4f) << "on the sphere scaled by progress";
        moved = moved || reach > 0.f;
    }
    EXPECT_TRUE(moved);
    rig.h.frames(1);
    EXPECT_EQ(o->transform().position(), glm::vec3(2, 2, 2));
}

TEST(PlacementKinds, BezierMoveFollowsItsKeyPointsAndEndsOnTheTarget) {
    SchedulerRig rig(kStep);
    SceneObject* o = SceneObject::create("o");
    const glm::vec3 a(0, 0, 0), b(0, 0, 10);
    TweenCasePtr t = TE::DOBezierMove(*o, b, 3.f, 1.f, 1.f);
    // The cast gives access to the key points the tween holds. Their z may lie up to 2 from the
    // ends, so the test bounds it and then feeds the actual points to EvaluateCubic; the
    // comparison at 0.35, 7 of 20 frames, thus holds for whatever slide they have.
    auto bezier = std::dynamic_pointer_cast<TweenCaseBezierMove>(t);
    ASSERT_TRUE(bezier);
    // Travelling along +z: up is +y, the side is +x; the key points slide along z by at most 2.
    EXPECT_NEAR(bezier->keyPoint1.x, 1.f, 1e-5f);
    EXPECT_NEAR(bezier->keyPoint1.y, 3.f, 1e-5f);
    EXPECT_LE(std::abs(bezier->keyPoint1.z - a.z), 2.f);
    EXPECT_NEAR(bezier->keyPoint2.x, 1.f, 1e-5f);
    EXPECT_LE(std::abs(bezier->keyPoint2.z - b.z), 2.f);
    rig.h.frames(7);
    expectNear(o->transform().position(),
               Bezier::EvaluateCubic(a, bezier->keyPoint1, bezier->keyPoint2, b, 0.35f));
    rig.h.frames(13);
    EXPECT_EQ(o->transform().position(), b);
}

TEST(PlacementKinds, BezierFollowEndsWhereTheFollowedObjectIsNow) {
    SchedulerRig rig(kStep);
    SceneObject* o = SceneObject::create("o");
    SceneObject* goal = SceneObject::create("goal");
    goal->transform().setPosition({4, 0, 0});
    TweenCasePtr t = TE::DOBezierFollow(*o, *goal, 1.f, 0.f, 1.f);
    rig.h.frames(10);
    // Moving the goal halfway shows that its position is read again during the flight: an end
    // fixed at the call would be (4, 0, 0).
    goal->transform().setPosition({4, 0, 6});
    rig.h.frames(10);
    EXPECT_TRUE(t->isCompleted);
    EXPECT_EQ(o->transform().position(), glm::vec3(4, 0, 6));
}

TEST(PlacementKinds, FieldOfViewBlendsToTheEnd) {
    SchedulerRig rig(kStep);
    auto* camera = SceneObject::create("camera")->addComponent<gridlock::Camera>();
    camera->setFieldOfView(40.f);
    // Ten of twenty frames give 40 + 0.5 * 20 = 50.
    TE::DOFieldOfView(*camera, 60.f, 1.f);
    rig.h.frames(10);
    EXPECT_NEAR(camera->fieldOfView(), 50.f, 1e-4f);
    rig.h.frames(10);
    EXPECT_EQ(camera->fieldOfView(), 60.f);
}

// ---------------------------------------------------------------------------------------
// [SECTION] generic

TEST(GenericKinds, ActionReceivesEndsAndEasedProgress) {
    SchedulerRig rig(kStep);
    std::vector<float> progress;
    SceneObject* anything = SceneObject::create("anything");
    TweenCasePtr t = TE::DOAction(
        *anything,
        [&](const glm::vec2& from, const glm::vec2& to, float p) {
            EXPECT_EQ(from, glm::vec2(1, 2));
            EXPECT_EQ(to, glm::vec2(3, 4));
            progress.push_back(p);
        },
        glm::vec2(1, 2), glm::vec2(3, 4), 0.2f);
    // Set after the tween is created but before the first frame, so it applies from the first
    // tick. The callback gets progress already eased: 0.0625, 0.25, 0.5625, 1 and once more 1 on
    // completion.
    t->SetEasing(Ease::Type::QuadIn);
    rig.h.frames(4);
    ASSERT_EQ(progress.size(), 5u) << "four ticks and the completion";
    EXPECT_NEAR(progress[1], 0.25f, 1e-5f);  // QuadIn(0.5)
    EXPECT_EQ(progress.back(), 1.f);
}

// A parameter outside 0..1 is clamped, so 2 gives the last point and -1 the first. The length
// estimate is the mean of the chord and the polygon: for the corner, sqrt(8) = 2.83 and 2 +
// sqrt(2) = 3.41 give about 3.12.
TEST(Bezier, EvaluationClampsAndLengthEstimates) {
    const glm::vec3 p0(0, 0, 0), p1(1, 0, 0), p2(2, 0, 0), p3(3, 0, 0);
    EXPECT_EQ(Bezier::EvaluateCubic(p0, p1, p2, p3, 0.5f), glm::vec3(1.5f, 0, 0));
    EXPECT_EQ(Bezier::EvaluateCubic(p0, p1, p2, p3, 2.f), p3);
    EXPECT_EQ(Bezier::EvaluateQuadratic(p0, {0, 2, 0}, {2, 2, 0}, -1.f), p0);
    EXPECT_EQ(Bezier::EvaluateQuadratic(p0, {0, 2, 0}, {2, 2, 0}, 0.5f), glm::vec3(0.5f, 1.5f, 0));
    // A corner: chord 2, polygon 1 + sqrt 2 + 1.
    EXPECT_NEAR(Bezier::AproximateLength(p0, {0, 1, 0}, {1, 2, 0}, {2, 2, 0}),
                (std::sqrt(8.f) + 2.f + std::sqrt(2.f)) / 2.f, 1e-5f);
    // The fifth point has no part in the length: four points make one segment, and (9, 9, 9) is
    // left over. Fewer than four give 0 and an error, so a result of 0 may mean too few points.
    const glm::vec3 line[] = {p0, p1, p2, p3, {9, 9, 9}};
    EXPECT_FLOAT_EQ(Bezier::AproximateLength(line), 3.f);
    gridlock::LogCapture log;
    EXPECT_EQ(Bezier::AproximateLength(std::span<const glm::vec3>(line, 3)), 0.f);
    EXPECT_TRUE(
        log.contains(gridlock::LogLevel::Error, "[Bezier]: A length needs four points, got 3"));
}

}  // namespace
}  // namespace Kestrel
