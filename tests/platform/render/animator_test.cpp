// Animators: triggers start clips, clips pose the object and named children, exit
// transitions return to idle.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/animator.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

// Builds a three-state controller in code and steps an Animator through it, checking the current
// state, the pose and the trigger flags after counted frames. A trigger leads from Idle to Fall,
// the one state with a clip, and a transition without a trigger leads on to Down. The fixture puts
// the animator on Sign, above a child whose name matches the tilt track's path, and runs one frame
// before each test body.
std::shared_ptr<AnimatorController> fallController() {
    auto fall = std::make_shared<AnimationClip>();
    fall->name = "Fall";
    fall->length = 1.f;
    AnimationTrack tilt;
    tilt.path = "Body";
    tilt.property = AnimatedProperty::Rotation;
    tilt.z = Curve::linear(0.f, 0.f, 1.f, 90.f);
    AnimationTrack drop;
    // No path is set, so this track moves the animator's own object, not a child.
    drop.property = AnimatedProperty::Position;
    drop.y = Curve::linear(0.f, 2.f, 1.f, 0.f);
    fall->tracks = {tilt, drop};
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Idle", nullptr, 1.f}, {"Fall", fall, 1.f}, {"Down", nullptr, 1.f}};
    // The empty trigger name makes this an exit transition: it waits for the end of the clip
    // instead of firing on the next frame.
    c->transitions = {{"Idle", "Has Fallen Trigger", "Fall"}, {"Fall", "", "Down"}};
    return c;
}

class AnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        SceneObject* sign = SceneObject::create("Sign");
        body = SceneObject::create("Body", &sign->transform());
        animator = sign->addComponent<Animator>(fallController());
        h.frames(1);
    }
    // With 0.1 s a frame, ten frames cover the one-second clip.
    testkit::Harness h{0.1};
    SceneObject* body = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggerPlaysTheClipThenTheExitTransitionLeavesIt) {
    EXPECT_EQ(animator->currentState(), "Idle");
    EXPECT_FALSE(animator->isPlaying());
    animator->setTrigger("Has Fallen Trigger");
    // This frame takes the trigger and enters Fall at clip time 0, so the next five reach 0.5 s:
    // 90 * 0.5 = 45 degrees.
    h.frames(1);
    EXPECT_EQ(animator->currentState(), "Fall");
    EXPECT_TRUE(animator->isPlaying());
    h.frames(5);  // half way
    EXPECT_NEAR(body->transform().localEulerAngles().z, 45.f, 1e-3f);
    EXPECT_NEAR(animator->transform().localPosition().y, 1.f, 1e-4f);
    // Eleven steps since entry make 1.1 s, past the clip's end at 1 s.
    h.frames(6);
    EXPECT_EQ(animator->currentState(), "Down");
    EXPECT_FALSE(animator->isPlaying());
    // The last pose stays.
    EXPECT_NEAR(body->transform().localEulerAngles().z, 90.f, 1e-3f);
    EXPECT_NEAR(animator->transform().localPosition().y, 0.f, 1e-4f);
}

TEST_F(AnimatorTest, TriggersWaitForATransitionThatUsesThem) {
    animator->play("Down");
    int id = Animator::stringToHash("Has Fallen Trigger");
    EXPECT_EQ(id, Animator::stringToHash("Has Fallen Trigger"));
    animator->setTrigger(id);
    h.frames(3);
    EXPECT_EQ(animator->currentState(), "Down");  // no transition from Down uses it
    EXPECT_TRUE(animator->isTriggerSet(id));
    // The trigger set while in Down is still pending, so Idle's transition takes it on the next
    // frame and clears it.
    animator->play("Idle");
    h.frames(1);
    EXPECT_EQ(animator->currentState(), "Fall");
    EXPECT_FALSE(animator->isTriggerSet(id));
}

TEST_F(AnimatorTest, ANewControllerAnswersToItsOwnTriggers) {
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Idle", nullptr, 1.f}, {"Waved", nullptr, 1.f}};
    // With no source state named, the transition can fire although Idle is current.
    c->transitions = {{"", "Wave Trigger", "Waved"}};
    animator->setController(c);
    animator->setTrigger("Has Fallen Trigger");  // the old controller's trigger
    h.frames(2);
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->setTrigger("Wave Trigger");
    h.frames(1);
    EXPECT_EQ(animator->currentState(), "Waved");
}

TEST_F(AnimatorTest, UnknownStateIsAnErrorAndChangesNothing) {
    animator->play("Nowhere");
    EXPECT_TRUE(h.log().contains(LogLevel::Error, "[Animator]: Sign has no state \"Nowhere\""));
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesTheClip) {
    animator->setTrigger("Has Fallen Trigger");
    h.frames(3);
    // One frame entered the clip and two advanced it, so the tilt is about 18 degrees, not the
    // start pose.
    float before = body->transform().localEulerAngles().z;
    Time::setTimeScale(0.f);
    h.frames(3);
    EXPECT_FLOAT_EQ(body->transform().localEulerAngles().z, before);
    // The time scale is static and would outlive this test.
    Time::setTimeScale(1.f);
}

}  // namespace
}  // namespace gridlock
