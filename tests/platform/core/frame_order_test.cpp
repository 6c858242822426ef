#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/time.h"
#include "recorder.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

using testing::ElementsAre;
using testkit::Harness;
using testkit::Journal;

// Writes every phase of the frame into the journal.
class PhaseProbe : public Component, public PointerHandler {
  public:
    explicit PhaseProbe(Journal& j) : j_(j) {}
    void onPointerDown(const PointerEvent&) override { j_.push_back("pointer"); }

  protected:
    void onPhysicsStep() override { j_.push_back("step"); }
    void onFrame() override {
        j_.push_back("frame");
        // Started once only; otherwise each frame would add another routine and the journal would
        // fill with duplicates.
        if (!routineStarted_) {
            routineStarted_ = true;
            startRoutine(watch());
        }
    }
    void onLateFrame() override { j_.push_back("late"); }
    void onDestroyed() override { j_.push_back("destroyed"); }

  private:
    Routine watch() {
        while (true) {
            // Waits before the first entry, so "routine" appears from the frame after the one that
            // started it.
            co_await nextFrame();
            j_.push_back("routine");
        }
    }
    Journal& j_;
    bool routineStarted_ = false;
};

// Simulates nothing; it records when the engine calls it and with which time step.
class FakePhysics : public PhysicsSimulation {
  public:
    explicit FakePhysics(Journal& j) : j_(j) {}
    void simulate(float dt) override {
        // Keeps four characters, so 0.02 printed as "0.020000" becomes "0.02".
        j_.push_back("simulate " + std::to_string(dt).substr(0, 4));
    }
    void dispatchCallbacks() override { j_.push_back("callbacks"); }

  private:
    Journal& j_;
};

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
    Journal j;
    Harness h(0.04);  // two physics steps per frame
    FakePhysics physics(j);
    h.engine().setPhysics(&physics);
    h.engine().setRenderer([&] { j.push_back("render"); });
    SceneObject* o = SceneObject::create("probe");
    o->addComponent<PhaseProbe>(j);
    h.frames(1);  // starts the routine

    j.clear();
    h.pointerDown({10, 10});
    // Queued before the frame, yet the probe must still take part in every phase; its destroyed
    // entry comes last, even after rendering.
    destroy(o);
    h.frames(1);
    EXPECT_THAT(
        j, ElementsAre("step", "simulate 0.02", "callbacks", "step", "simulate 0.02", "callbacks",
                       "pointer", "frame", "routine", "late", "render", "destroyed"));
    // The engine holds a plain pointer to a local that goes out of scope before the harness does,
    // so it has to be detached first.
    h.engine().setPhysics(nullptr);
}

TEST(FrameOrder, TimeScaleZeroFreezesScaledTimeAndPhysics) {
    Journal j;
    Harness h(0.02);
    SceneObject* o = SceneObject::create("probe");
    o->addComponent<testkit::Recorder>(j, "r");
    h.frames(5);
    double before = Time::time();
    double unscaledBefore = Time::unscaledTime();
    Time::setTimeScale(0.f);
    j.clear();
    h.frames(10);
    // Compared exactly: frozen time must not creep at all. Unscaled time meanwhile moves on by 10
    // * 0.02 = 0.2 s, and the frame hook still runs ten times.
    EXPECT_EQ(Time::time(), before);
    EXPECT_EQ(Time::deltaTime(), 0.f);
    EXPECT_NEAR(Time::unscaledTime() - unscaledBefore, 0.2, 1e-9);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:step"), 0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:frame"), 10);

    Time::setTimeScale(0.5f);
    j.clear();
    h.frames(4);  // 0.08 s real, 0.04 s scaled: two steps
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:step"), 2);
    // A negative scale is refused and the previous 0.5 stays.
    Time::setTimeScale(-1.f);
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST(FrameOrder, LongFramesAreCappedForTimeAndPhysicsSteps) {
    Journal j;
    Harness h(2.0);  // a two-second stall every frame
    SceneObject* o = SceneObject::create("probe");
    o->addComponent<testkit::Recorder>(j, "r");
    h.frames(1);
    // The frame delta and the number of steps are capped, while the real clock still reports the
    // full two seconds.
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::kMaximumDeltaTime);
    EXPECT_EQ(Time::realtimeSinceStartup(), 2.0);
    EXPECT_EQ(std::count(j.begin(), j.end(), "r:step"), Time::kMaxPhysicsStepsPerFrame);
}

TEST(FrameOrder, PhysicsStepSeesTheFixedDelta) {
    // A frame of 1/30 s differs from the physics step, so the two deltas cannot be mistaken for
    // one another.
    Harness h(1.0 / 30.0);
    float seen = 0.f;
    struct Probe : Component {
        float* seen;
        explicit Probe(float* s) : seen(s) {}
        void onPhysicsStep() override { *seen = Time::deltaTime(); }
    };
    SceneObject::create("p")->addComponent<Probe>(&seen);
    h.frames(2);
    // Inside a step deltaTime() reads the fixed step; after the frames it reads the frame's own
    // delta again.
    EXPECT_EQ(seen, Time::kFixedDeltaTime);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.f / 30.f);
    EXPECT_EQ(Time::frameCount(), 2u);
}

TEST(FrameOrder, WithoutARouterPointerEventsReachHandlers) {
    Journal j;
    Harness h;
    SceneObject::create("probe")->addComponent<PhaseProbe>(j);
    h.frames(1);
    // The press is queued and reaches the handler during the next frame, so the journal is read
    // only after that.
    h.pointerDown({100, 200});
    h.frames(1);
    EXPECT_THAT(j, testing::Contains("pointer"));
    EXPECT_EQ(Pointer::position(), glm::vec2(100, 200));
    EXPECT_TRUE(Pointer::isDown());
}

}  // namespace
}  // namespace gridlock
