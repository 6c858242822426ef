/*
 * Pins down the frame in which a routine resumes and what ends it early. Runner's coroutines write
 * the points they reach, tagged with the frame count, into a journal; the tests start them, step
 * the harness and compare the entries exactly. Starting a routine runs it at once up to its first
 * wait, so its first entry bears the frame of the startRoutine call. Later tests stop routines by
 * id, through the state of their owner and from inside.
 */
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

// Runs routines on demand and notes the frame each step happens in.
class Runner : public Component {
  public:
    explicit Runner(Journal& j) : j_(j) {}
    void mark(const std::string& what) {
        j_.push_back(what + "@" + std::to_string(Time::frameCount()));
    }

    Routine waitScaled(double s) {
        mark("start");
        co_await WaitSeconds(s);
        mark("end");
    }
    Routine waitReal(double s) {
        co_await WaitRealSeconds(s);
        mark("real");
    }
    // The flag is read through the pointer at each test of the condition, so it must live until
    // the wait is over.
    Routine waitFlag(const bool* flag) {
        co_await WaitUntil([flag] { return *flag; });
        mark("flag");
    }
    Routine inner() {
        mark("inner-start");
        co_await nextFrame();
        mark("inner-end");
    }
    Routine outer() {
        mark("outer-start");
        co_await inner();
        mark("outer-after");
        co_await nextFrame();
        mark("outer-end");
    }
    // Has no end of its own, so when it is gone from the engine's count, something else stopped
    // it.
    Routine forever() {
        while (true) {
            co_await nextFrame();
            mark("tick");
        }
    }
    Routine immediate() {
        mark("immediate");
        co_return;
    }

  private:
    Journal& j_;
};

struct RoutineTest : testing::Test {
    // Declared before the harness and so destroyed after it, because the component keeps a
    // reference to the journal.
    Journal j;
    Harness h;
    Runner* runner = nullptr;
    void SetUp() override {
        runner = SceneObject::create("runner")->addComponent<Runner>(j);
        h.frames(1);  // frame 1
        j.clear();
    }
};

TEST_F(RoutineTest, ScaledWaitEndsOnTheExactFrame) {
    runner->startRoutine(runner->waitScaled(0.5));  // started in frame 1, 30 frames of 1/60 s
    // A wait of 0.5 s is 30 frames, so after 29 of them, in frame 30, it must still hold; the next
    // frame ends it in 31.
    h.frames(29);
    EXPECT_THAT(j, ElementsAre("start@1"));
    h.frames(1);
    EXPECT_THAT(j, ElementsAre("start@1", "end@31"));
}

TEST(RoutineWaits, ScaledWaitsEndOnTheirFrames) {
    struct Case {
        double seconds;
        std::uint64_t endFrame;
    };
    // A zero wait still lasts one frame.
    for (Case c : {Case{0.0, 2}, Case{1.0 / 60.0, 2}, Case{0.1, 7}, Case{1.0, 61}}) {
        Journal local;
        Harness fresh;
        Runner* r = SceneObject::create("r")->addComponent<Runner>(local);
        fresh.frames(1);
        // The wait is counted from frame 1: 0.1 s is 6 frames and ends in 7, 1.0 s is 60 frames
        // and ends in 61.
        r->startRoutine(r->waitScaled(c.seconds));
        fresh.frames(100);
        EXPECT_THAT(local, ElementsAre("start@1", "end@" + std::to_string(c.endFrame)))
            << c.seconds;
    }
}

TEST_F(RoutineTest, TimeScaleStretchesScaledWaitsButNotRealOnes) {
    Time::setTimeScale(0.5f);
    // At half scale a frame adds only 1/120 s of scaled time, so this wait takes 60 frames and
    // ends in 61, while the real one takes 30 and ends in 31.
    runner->startRoutine(runner->waitScaled(0.5));
    runner->startRoutine(runner->waitReal(0.5));
    h.frames(30);
    EXPECT_THAT(j, ElementsAre("start@1", "real@31"));
    h.frames(30);
    EXPECT_THAT(j, ElementsAre("start@1", "real@31", "end@61"));
}

TEST_F(RoutineTest, TimeScaleZeroHoldsScaledWaitsForever) {
    Time::setTimeScale(0.f);
    runner->startRoutine(runner->waitScaled(0.1));
    h.frames(120);
    EXPECT_THAT(j, ElementsAre("start@1"));
}

TEST_F(RoutineTest, ConditionIsTestedFromTheNextFrame) {
    bool flag = true;
    runner->startRoutine(runner->waitFlag(&flag));
    // The flag is already true, yet nothing is noted: the condition is not tested at the moment
    // the wait begins.
    EXPECT_TRUE(j.empty());
    h.frames(1);
    EXPECT_THAT(j, ElementsAre("flag@2"));
}

TEST_F(RoutineTest, NestedRoutineRunsInlineAndResumesTheOuter) {
    runner->startRoutine(runner->outer());
    // Awaiting a routine starts it in the same frame, and its end resumes the outer one in the
    // same frame too. Only the two nextFrame waits cost time, which takes the journal from frame 1
    // to 3.
    h.frames(3);
    EXPECT_THAT(j, ElementsAre("outer-start@1", "inner-start@1", "inner-end@2", "outer-after@2",
                               "outer-end@3"));
}

TEST_F(RoutineTest, ARoutineThatNeverWaitsEndsAtOnce) {
    RoutineId id = runner->startRoutine(runner->immediate());
    // The routine finished inside startRoutine, so there is nothing left to stop and the id tests
    // false.
    EXPECT_FALSE(id);
    EXPECT_EQ(h.engine().routines().count(), 0u);
}

TEST_F(RoutineTest, StopOneStopAllAndDisablingTheOwner) {
    RoutineId a = runner->startRoutine(runner->forever());
    runner->startRoutine(runner->forever());
    h.frames(1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "tick@2"), 2);

    runner->stopRoutine(a);
    EXPECT_FALSE(h.engine().routines().isRunning(a));
    h.frames(1);
    EXPECT_EQ(std::count(j.begin(), j.end(), "tick@3"), 1);

    // Switched off and on again with no frame between: enabling the component does not bring its
    // routines back.
    runner->setEnabled(false);
    runner->setEnabled(true);
    h.frames(2);
    EXPECT_EQ(h.engine().routines().count(), 0u) << "disabling stops every routine of the owner";

    runner->startRoutine(runner->forever());
    runner->stopAllRoutines();
    EXPECT_EQ(h.engine().routines().count(), 0u);
}

TEST_F(RoutineTest, DeactivatingOrDestroyingTheOwnerStopsItsRoutines) {
    runner->startRoutine(runner->outer());
    runner->object().setActive(false);
    EXPECT_EQ(h.engine().routines().count(), 0u);
    runner->object().setActive(true);

    runner->startRoutine(runner->forever());
    destroy(&runner->object());
    // The count is read only after a frame has run, so destroy is not required to stop the routine
    // on the spot.
    h.frames(1);
    EXPECT_EQ(h.engine().routines().count(), 0u);
}

TEST_F(RoutineTest, DisabledComponentRefusesToStartRoutines) {
    runner->setEnabled(false);
    EXPECT_FALSE(runner->startRoutine(runner->forever()));
    EXPECT_TRUE(h.log().contains(
        LogLevel::Error,
        "[Routine]: Cannot start a routine on \"runner\": the component is disabled or its "
        "object is inactive"));
}

// A routine that stops itself carries on to its next wait, then ends.
class SelfStopper : public Component {
  public:
    int steps = 0;
    RoutineId id;
    Routine run() {
        co_await nextFrame();
        ++steps;
        stopRoutine(id);
        ++steps;
        co_await nextFrame();
        ++steps;
    }
};

TEST_F(RoutineTest, ARoutineStoppingItselfEndsAtItsNextWait) {
    auto* s = SceneObject::create("s")->addComponent<SelfStopper>();
    // The id can be stored after the start because run reads it only once its first wait is over,
    // in a later frame.
    s->id = s->startRoutine(s->run());
    h.frames(5);
    EXPECT_EQ(s->steps, 2);
    EXPECT_EQ(h.engine().routines().count(), 0u);
}

TEST(PersistentHost, RoutinesOnThePersistentHostSurviveSceneLoads) {
    Journal j;
    Harness h;
    h.engine().setBuildScenes({{"a", [](Scene&) {}, nullptr}, {"b", [](Scene&) {}, nullptr}});
    h.engine().loadScene(0);
    int ticks = 0;
    struct Counter {
        static Routine count(int* n) {
            while (true) {
                co_await nextFrame();
                ++*n;
            }
        }
    };
    h.engine().persistentHost().startRoutine(Counter::count(&ticks));
    h.frames(2);
    h.engine().loadScene(1);
    h.frames(3);
    // Two frames before the second load and three after it make 5; a routine that ended with the
    // scene would have left 2.
    EXPECT_EQ(ticks, 5);
}

}  // namespace
}  // namespace gridlock
