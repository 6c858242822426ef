/*
 * Checks tween components by driving a scheduler rig at a fixed step and reading an object's scale
 * or angles after a known number of frames. A tween is created inside a build scope, so its fields
 * can be filled in before it starts. It then plays loops from a start value to an end value, with
 * loopId counting them from 1 and tweenCase holding the running case. Disabling kills that case,
 * and enabling starts again at the first loop. Frame counts follow from kStep: a 0.5 s loop lasts
 * ten frames.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "scheduler_fixture.h"
#include "tween/do_rotate_tween.h"
#include "tween/do_scale_tween.h"

namespace Kestrel {
namespace {

using gridlock::SceneObject;
using ::testing::ElementsAre;
using testing::SchedulerRig;
using Loop = std::pair<float, float>;  // (start, end) of the x channel

constexpr double kStep = 0.05;

// A scale tween authored as a template recipe would: fields first, hooks after.
DoScaleTween* makeScaleTween(float from, float to, int loops, LoopType loopType,
                             float delay = 0.f) {
    gridlock::Engine::BuildScope scope;
    SceneObject* o = SceneObject::create("pulsing");
    // The scale held when the tween starts becomes the start of its first loop, so it is set
    // before the component is added.
    o->transform().setLocalScale(glm::vec3(from));
    auto* tween = o->addComponent<DoScaleTween>();
    tween->duration = 0.5f;
    tween->delay = delay;
    tween->loopAmount = loops;
    tween->loopType = loopType;
    tween->target = glm::vec3(to);
    return tween;
}

// Reads the loop's ends before each frame and keeps a pair only when it differs from the last one
// kept. Loops with equal ends therefore merge: three Repeat loops from 1 to 2 give a single entry.
std::vector<Loop> recordLoops(SchedulerRig& rig, DoScaleTween& tween, int frames) {
    std::vector<Loop> loops;
    for (int i = 0; i < frames; ++i) {
        Loop now{tween.startValue.x, tween.endValue.x};
        if (loops.empty() || loops.back() != now) loops.push_back(now);
        rig.h.frames(1);
    }
    return loops;
}

TEST(DoTween, LoopTypesPlayTheirSequenceThenStop) {
    struct Case {
        LoopType loopType;
        std::vector<Loop> loops;
        float finalScale;
    };
    for (const Case& c : {
             Case{LoopType::Yoyo, {{1, 2}, {2, 1}, {1, 2}}, 2.f},
             Case{LoopType::Increment, {{1, 2}, {2, 3}, {3, 4}}, 4.f},
             Case{LoopType::Repeat, {{1, 2}}, 2.f},
         }) {
        SchedulerRig rig(kStep);
        DoScaleTween* tween = makeScaleTween(1.f, 2.f, 3, c.loopType);
        // Three loops of ten frames need 30; the other ten would show a loop started too many.
        std::vector<Loop> loops = recordLoops(rig, *tween, 40);
        EXPECT_EQ(loops, c.loops) << static_cast<int>(c.loopType);
        EXPECT_EQ(tween->loopId, 3);
        EXPECT_FALSE(tween->tweenCase->isActive);
        EXPECT_EQ(tween->object().transform().localScale(), glm::vec3(c.finalScale));
    }
}

TEST(DoTween, RepeatJumpsBackToTheStartEachLoop) {
    SchedulerRig rig(kStep);
    DoScaleTween* tween = makeScaleTween(1.f, 2.f, 2, LoopType::Repeat);
    rig.h.frames(10);  // first loop done, second started in the same tick
    EXPECT_EQ(tween->loopId, 2);
    EXPECT_LT(tween->object().transform().localScale().x, 1.2f);
    rig.h.frames(10);
    EXPECT_EQ(tween->object().transform().localScale(), glm::vec3(2.f));
}

// From swaps the ends: the target 1 is where it starts and the creation scale 3 is where it ends,
// so five of ten frames give 2.
TEST(DoTween, FromPlaysTowardsTheValueAtCreation) {
    SchedulerRig rig(kStep);
    DoScaleTween* tween;
    {
        gridlock::Engine::BuildScope scope;
        SceneObject* o = SceneObject::create("o");
        o->transform().setLocalScale(glm::vec3(3.f));
        tween = o->addComponent<DoScaleTween>();
        tween->duration = 0.5f;
        tween->type = TweenTargetType::From;
        tween->target = glm::vec3(1.f);
    }
    EXPECT_EQ(tween->object().transform().localScale(), glm::vec3(1.f)) << "jumps to the start";
    rig.h.frames(5);
    EXPECT_NEAR(tween->object().transform().localScale().x, 2.f, 1e-4f);
    rig.h.frames(5);
    EXPECT_EQ(tween->object().transform().localScale(), glm::vec3(3.f));
}

TEST(DoTween, ZeroLoopsRepeatUntilDisabled) {
    SchedulerRig rig(kStep);
    DoScaleTween* tween = makeScaleTween(1.f, 2.f, 0, LoopType::Yoyo);
    // 60 frames are 3 s, room for six loops of 0.5 s.
    rig.h.frames(60);
    EXPECT_GE(tween->loopId, 6);
    EXPECT_TRUE(tween->tweenCase->isActive);
    tween->setEnabled(false);
    EXPECT_FALSE(tween->tweenCase->isActive);
}

TEST(DoTween, DisablingKillsTheLoopAndEnablingStartsOverWithTheDelay) {
    SchedulerRig rig(kStep);
    DoScaleTween* tween = makeScaleTween(1.f, 2.f, 3, LoopType::Yoyo, 0.25f);
    // The 0.25 s delay and the first loop take 15 frames, so frame 20 lies in the second loop.
    rig.h.frames(20);  // into the second loop
    EXPECT_EQ(tween->loopId, 2);
    // Holds on to the case that is about to be killed, since enabling again may give tweenCase
    // another one.
    TweenCasePtr running = tween->tweenCase;
    tween->setEnabled(false);
    EXPECT_FALSE(running->isActive);
    const glm::vec3 left = tween->object().transform().localScale();
    rig.h.frames(5);
    EXPECT_EQ(tween->object().transform().localScale(), left) << "the killed case writes nothing";

    tween->setEnabled(true);
    EXPECT_EQ(tween->loopId, 1);
    EXPECT_EQ(tween->object().transform().localScale(), glm::vec3(1.f));
    rig.h.frames(5);  // the 0.25 s delay again
    EXPECT_EQ(tween->object().transform().localScale(), glm::vec3(1.f));
    rig.h.frames(6);
    EXPECT_GT(tween->object().transform().localScale().x, 1.f);
}

// The tween sits on "driver" but writes to the wheel: after 10 of 20 frames the wheel has half of
// 90 degrees, and the driver's own angles are still zero.
TEST(DoTween, RotateTweenTurnsAnotherObjectsWorldAngles) {
    SchedulerRig rig(kStep);
    SceneObject* wheel = SceneObject::create("wheel");
    DoRotateTween* tween;
    {
        gridlock::Engine::BuildScope scope;
        tween = SceneObject::create("driver")->addComponent<DoRotateTween>();
        tween->SetTargetComponent(&wheel->transform());
        tween->duration = 1.f;
        tween->target = glm::vec3(0, 0, 90);
    }
    rig.h.frames(10);
    EXPECT_NEAR(wheel->transform().eulerAngles().z, 45.f, 1e-3f);
    EXPECT_EQ(tween->object().transform().eulerAngles(), glm::vec3(0.f));
    rig.h.frames(10);
    EXPECT_NEAR(wheel->transform().eulerAngles().z, 90.f, 1e-3f);
}

// Zero loops would go on until disabled, so the stop here comes from the destroyed target.
// TargetComponent() then gives null, and enabling again logs an error in place of starting.
TEST(DoTween, ATargetThatIsGoneStopsTheLoopsWithAnError) {
    SchedulerRig rig(kStep);
    SceneObject* wheel = SceneObject::create("wheel");
    DoRotateTween* tween;
    {
        gridlock::Engine::BuildScope scope;
        tween = SceneObject::create("driver")->addComponent<DoRotateTween>();
        tween->SetTargetComponent(&wheel->transform());
        tween->duration = 0.1f;
        tween->loopAmount = 0;
        tween->target = glm::vec3(0, 0, 90);
    }
    rig.h.frames(1);
    gridlock::destroy(wheel);
    rig.h.frames(5);
    EXPECT_EQ(tween->TargetComponent(), nullptr);
    tween->setEnabled(false);
    tween->setEnabled(true);
    EXPECT_TRUE(rig.h.log().contains(gridlock::LogLevel::Error,
                                     "[DoTween]: \"driver\" has nothing to animate; the tween does "
                                     "not start"));
}

}  // namespace
}  // namespace Kestrel
