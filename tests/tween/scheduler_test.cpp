/*
 * Exercises the tween scheduler through its static calls: how its lists grow and close gaps, how
 * time and delays advance a case, and how cases complete, die, pause and group. SchedulerRig
 * builds an engine and one scheduler, and frames pass only when a test asks for them. Killing or
 * completing changes a case's flags at once, but its end value, its callbacks and its slot in the
 * list wait for the list to tick, so many checks come in pairs around a single frame. Each test,
 * or each row of a table, builds its own rig because the scheduler's state is shared by all static
 * calls.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/time.h"
#include "scheduler_fixture.h"
#include "tween/tween.h"
#include "tween/tween_extensions.h"

namespace Kestrel {
namespace {

using gridlock::LogLevel;
using gridlock::SceneObject;
using gridlock::Time;
using ::testing::ElementsAre;
using testing::SchedulerRig;

// The callback never completes the case, so it holds its slot until something outside completes,
// kills or removes it. That makes it a filler for tests about slots and counts.
TweenCasePtr longWait(TweenType type = TweenType::Frame) {
    return Tween::DoWaitForCondition([](TweenCaseCondition&) {}, false, type);
}

// --- Lists: growth and compaction -----------------------------------------------------

TEST(TweenLists, AFullListGrowsByFiftyWithOneWarning) {
    struct Case {
        TweenType type;
        int casesToStart;
        const char* warning;
        int capacityAfter;
    };
    // Each row starts one case more than its list can hold: 301 against 300, 31 against 30 and 1
    // against 0. One growth step of 50 then gives 350, 80 and 50, which also shows that a list
    // with no room at all can grow.
    for (const Case& c : {
             Case{TweenType::Frame, 301,
                  "[Tween]: The amount of the tweens (update) was adjusted. Current size - 350. "
                  "Change the default amount to prevent performance leak!",
                  350},
             Case{TweenType::PhysicsStep, 31,
                  "[Tween]: The amount of the tweens (fixed) was adjusted. Current size - 80. "
                  "Change the default amount to prevent performance leak!",
                  80},
             Case{TweenType::LateFrame, 1,
                  "[Tween]: The amount of the tweens (late) was adjusted. Current size - 50. "
                  "Change the default amount to prevent performance leak!",
                  50},
         }) {
        SchedulerRig rig;  // capacities 300, 30, 0
        // The returned pointers are dropped at once, yet all the cases are counted below, so the
        // list itself keeps its cases alive.
        for (int i = 0; i < c.casesToStart; ++i)
            longWait(c.type);
        EXPECT_EQ(rig.h.log().count(c.warning), 1) << c.warning;
        EXPECT_EQ(Tween::Capacity(c.type), c.capacityAfter);
        EXPECT_EQ(Tween::ActiveTweensCount(c.type), c.casesToStart);
    }
}

// A case on a list started again is the caller's mistake: it stops the test build; a release
// build logs it and leaves the case where it is.
TEST(TweenLists, StartingAListedCaseAgainIsAProgrammerError) {
    SchedulerRig rig;
    TweenCasePtr c = longWait(TweenType::Frame);
#if GRIDLOCK_ASSERTS
    // The threadsafe style runs the death test in a freshly started copy of the test program
    // instead of carrying on from a bare fork, which matters if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(Tween::AddTween(c, TweenType::Frame), "a tween case started while it is listed");
#else
    Tween::AddTween(c, TweenType::Frame);
    EXPECT_TRUE(rig.h.log().contains(
        LogLevel::Error, "[Tween]: A tween case is already listed and cannot start again"));
    // Still one: the refused start did not take a second slot.
    EXPECT_EQ(Tween::ActiveTweensCount(TweenType::Frame), 1);
#endif
}

TEST(TweenLists, KilledSlotStaysEmptyUntilTheNextTickOrAddThenTheRestMovesDown) {
    // The hole can be closed by the next tick or by the next added case; both must give the same
    // order.
    for (bool closeByAdding : {false, true}) {
        SchedulerRig rig;
        std::vector<TweenCasePtr> cases;
        // The callback holds the vector by reference and first runs on a tick, by which time the
        // loop below has filled in index 3.
        cases.push_back(Tween::DoWaitForCondition([&cases](TweenCaseCondition&) {
            // This runs on every tick, so the check keeps it from killing the same case again.
            if (cases[3]->isActive) cases[3]->Kill();
        }));
        for (int i = 1; i < 10; ++i)
            cases.push_back(longWait());

        rig.h.frames(1);  // slot 0 kills slot 3 during the tick
        EXPECT_EQ(Tween::TweenAt(TweenType::Frame, 3), nullptr);
        EXPECT_EQ(cases[3]->activeId, -1);
        EXPECT_EQ(Tween::TweenAt(TweenType::Frame, 4), cases[4].get()) << "not moved yet";
        // The count drops with the kill, before the hole is closed, so it can be smaller than the
        // highest used slot plus one.
        EXPECT_EQ(Tween::ActiveTweensCount(TweenType::Frame), 9);

        TweenCasePtr added;
        if (closeByAdding)
            added = longWait();
        else
            rig.h.frames(1);
        // Case 4 moves to slot 3, case 5 to slot 4, and so on up to case 9 in slot 8. Each
        // activeId has to follow, since it tells where the case sits.
        for (int slot = 3; slot <= 8; ++slot) {
            EXPECT_EQ(Tween::TweenAt(TweenType::Frame, slot), cases[slot + 1].get()) << slot;
            EXPECT_EQ(cases[slot + 1]->activeId, slot);
        }
        if (closeByAdding) {
            EXPECT_EQ(added->activeId, 9) << "the new case lands after the last live one";
        } else {
            // The old last slot must be cleared, or case 9 would be listed twice.
            EXPECT_EQ(Tween::TweenAt(TweenType::Frame, 9), nullptr);
        }
    }
}

TEST(TweenLists, SeveralKillsInOneTickCloseEveryHoleInOrder) {
    SchedulerRig rig;
    std::vector<TweenCasePtr> cases;
    for (int i = 0; i < 8; ++i)
        cases.push_back(longWait());
    // Covers a hole near the front, one in the middle and one in the last slot, behind which
    // nothing is left to move.
    cases[1]->Kill();
    cases[4]->Kill();
    cases[7]->Kill();
    // Cases killed between ticks keep their slots until the list ticks, so the first frame empties
    // the slots and the second has closed the holes.
    rig.h.frames(2);
    std::vector<TweenCase*> listed;
    for (int slot = 0; slot < 5; ++slot)
        listed.push_back(Tween::TweenAt(TweenType::Frame, slot));
    EXPECT_THAT(listed, ElementsAre(cases[0].get(), cases[2].get(), cases[3].get(), cases[5].get(),
                                    cases[6].get()));
    for (int slot = 0; slot < 5; ++slot)
        EXPECT_EQ(listed[static_cast<std::size_t>(slot)]->activeId, slot);
    EXPECT_EQ(Tween::TweenAt(TweenType::Frame, 5), nullptr);
}

// --- Progress, delays, time modes -----------------------------------------------------

int framesUntilComplete(SchedulerRig& rig, const TweenCasePtr& c) {
    int frames = 0;
    // The cap turns a case that never completes into a failed check in the caller instead of an
    // endless loop.
    while (!c->isCompleted && frames < 1000) {
        rig.h.frames(1);
        ++frames;
    }
    return frames;
}

TEST(TweenProgress, DelayCountsOnlyOnTheFrameList) {
    struct Case {
        TweenType type;
        int expectedFrames;  // at 60 frames a second
    };
    // One second is 60 frames. The frame list adds the delay of 0.5 s, or 30 frames, and needs 90;
    // the late list ignores the delay and needs 60.
    for (Case c : {Case{TweenType::Frame, 90}, Case{TweenType::LateFrame, 60}}) {
        SchedulerRig rig;
        TweenCasePtr t = Tween::DoFloat(
            0.f, 1.f, 1.f, [](float) {}, 0.5f, false, c.type);
        int frames = framesUntilComplete(rig, t);
        // Adding up 1/60 in floating point can reach the end one frame early or late, hence the
        // tolerance of 1.
        EXPECT_NEAR(frames, c.expectedFrames, 1) << static_cast<int>(c.type);
    }
}

TEST(TweenProgress, PhysicsStepListAdvancesByTheFixedStep) {
    SchedulerRig rig(0.02);  // one physics step per frame
    int steps = 0;
    TweenCasePtr t = Tween::DoFloat(
        0.f, 1.f, 0.2f, [&](float) { ++steps; }, 0.f, false, TweenType::PhysicsStep);
    // Nine steps of 0.02 s are 0.18 s of a 0.2 s tween, which gives a state of 0.9; the tenth step
    // completes it.
    rig.h.frames(9);
    EXPECT_FALSE(t->isCompleted);
    EXPECT_NEAR(t->state, 0.9f, 1e-4f);
    rig.h.frames(1);
    EXPECT_TRUE(t->isCompleted);
}

TEST(TweenProgress, TimeScaleZeroFreezesScaledCasesAndTheirDelays) {
    SchedulerRig rig;
    float scaled = -1.f, unscaled = -1.f;
    TweenCasePtr a = Tween::DoFloat(0.f, 1.f, 1.f, [&](float v) { scaled = v; });
    // The last argument puts this case on unscaled time, so it keeps running while the other two
    // stand still.
    TweenCasePtr b = Tween::DoFloat(
        0.f, 1.f, 1.f, [&](float v) { unscaled = v; }, 0.f, true);
    TweenCasePtr delayed = Tween::DoFloat(
        0.f, 1.f, 1.f, [](float) {}, 0.25f);
    // Six frames are 0.1 s, so the delay of 0.25 s is partly used up when time stops.
    rig.h.frames(6);
    const float scaledBefore = scaled, unscaledBefore = unscaled;
    const float delayBefore = delayed->currentDelay;
    Time::setTimeScale(0.f);
    // Thirty frames are 0.5 s of real time, which moves the unscaled one-second tween by 0.5. The
    // frozen values are compared exactly because nothing may be written to them.
    rig.h.frames(30);
    EXPECT_EQ(scaled, scaledBefore);
    EXPECT_EQ(delayed->currentDelay, delayBefore);
    EXPECT_NEAR(unscaled, unscaledBefore + 0.5f, 1e-4f);
    Time::setTimeScale(1.f);
    rig.h.frames(1);
    EXPECT_GT(scaled, scaledBefore);
}

TEST(TweenProgress, ZeroDurationCompletesOnItsFirstTick) {
    SchedulerRig rig;
    float last = -1.f;
    TweenCasePtr t = Tween::DoFloat(2.f, 5.f, 0.f, [&](float v) { last = v; });
    // One tick is enough, and the value written is the end value itself, with no step in between.
    rig.h.frames(1);
    EXPECT_TRUE(t->isCompleted);
    EXPECT_EQ(last, 5.f);
}

// --- Completion and killing -----------------------------------------------------------

TEST(TweenCompletion, CompleteAppliesTheEndValueAndCallbacksOnTheNextTick) {
    SchedulerRig rig;
    std::vector<std::string> events;
    float value = 0.f;
    // Rises by one unit a second, so after two frames the value is about 0.03 and cannot be
    // mistaken for the end value.
    TweenCasePtr t = Tween::DoFloat(0.f, 10.f, 10.f, [&](float v) { value = v; });
    t->OnComplete([&] { events.push_back("first"); });
    t->OnComplete([&] { events.push_back("second"); });
    rig.h.frames(2);
    // Only marks the case as completed; the next tick writes the end value, runs the callbacks in
    // the order they were added and takes the case off its list.
    t->Complete();
    EXPECT_TRUE(t->isCompleted);
    EXPECT_LT(value, 1.f) << "nothing is applied until the case's next tick";
    EXPECT_TRUE(events.empty());
    rig.h.frames(1);
    EXPECT_EQ(value, 10.f);
    EXPECT_THAT(events, ElementsAre("first", "second"));
    EXPECT_EQ(t->activeId, -1);
    rig.h.frames(3);
    EXPECT_EQ(events.size(), 2u) << "callbacks run once";
}

TEST(TweenCompletion, CompletingDuringTheDelaySkipsTheFinalInvoke) {
    SchedulerRig rig;
    // Keeps every write, so an extra one before the end value would be seen as well.
    std::vector<float> written;
    TweenCasePtr t = Tween::DoFloat(
        0.f, 1.f, 1.f, [&](float v) { written.push_back(v); }, 5.f);
    // Three frames are far inside the delay of five seconds, so nothing has been written yet.
    rig.h.frames(3);
    t->Complete();
    rig.h.frames(1);
    EXPECT_THAT(written, ElementsAre(1.f)) << "only the end value, from DefaultComplete";
}

TEST(TweenCompletion, KillWritesNothingAndLeavesAtTheEndOfTheTick) {
    SchedulerRig rig;
    bool completed = false;
    std::vector<float> written;
    TweenCasePtr t = Tween::DoFloat(0.f, 1.f, 1.f, [&](float v) { written.push_back(v); });
    t->OnComplete([&] { completed = true; });
    rig.h.frames(1);
    t->Kill();
    EXPECT_FALSE(t->isActive);
    EXPECT_TRUE(t->isKilling);
    EXPECT_EQ(t->activeId, 0) << "still in its slot until its list ticks";
    // Taken after the kill, so any later write, including one on the removal tick, would change
    // the size.
    const std::size_t writes = written.size();
    rig.h.frames(5);
    EXPECT_EQ(written.size(), writes);
    EXPECT_FALSE(completed);
    EXPECT_EQ(t->activeId, -1);
    EXPECT_FALSE(TweenExtensions::KillActive(t)) << "a killed case is not active";
    EXPECT_FALSE(TweenExtensions::KillActive(nullptr));
}

TEST(TweenCompletion, KillActiveKillsARunningCase) {
    SchedulerRig rig;
    TweenCasePtr t = longWait();
    EXPECT_TRUE(TweenExtensions::KillActive(t));
    // Refused without a frame in between, because a kill clears isActive at once even though the
    // case is still in its slot.
    EXPECT_FALSE(TweenExtensions::KillActive(t));
}

TEST(TweenCompletion, ACaseWhoseTargetIsDestroyedIsKilledSilently) {
    SchedulerRig rig;
    SceneObject* o = SceneObject::create("mover");
    bool completed = false;
    TweenCasePtr t = TweenExtensions::DOMove(*o, glm::vec3(10.f), 1.f);
    t->OnComplete([&] { completed = true; });
    rig.h.frames(2);
    // Destruction takes effect at the end of the next frame, so the case lives through one more
    // tick and is killed on the one after.
    gridlock::destroy(o);
    rig.h.frames(1);  // destroyed at the end of this frame
    rig.h.frames(1);  // its next tick fails Validate
    EXPECT_FALSE(t->isActive);
    EXPECT_FALSE(completed);
    EXPECT_EQ(Tween::ActiveTweensCount(TweenType::Frame), 0);
}

TEST(TweenCompletion, CallbacksMayStartCasesThatRunInTheSamePass) {
    SchedulerRig rig;
    long long firedOnTick = -1;
    TweenCasePtr first = Tween::DoFloat(0.f, 1.f, 0.f, [](float) {});
    // The callback runs in the middle of a pass and adds its case behind the current one. With an
    // offset of 0, the same pass reaches the new case and fires it.
    first->OnComplete(
        [&] { Tween::NextFrame([&] { firedOnTick = Tween::TickCount(TweenType::Frame); }, 0); });
    rig.h.frames(1);
    // Only one frame has run, so the current count is still that of the tick in which the first
    // case completed.
    EXPECT_EQ(firedOnTick, Tween::TickCount(TweenType::Frame));
}

// --- Delayed and next-frame calls -----------------------------------------------------

TEST(TweenCalls, DelayedCallWithoutDelayRunsAtOnceAndReturnsNothing) {
    SchedulerRig rig;
    int calls = 0;
    // With nothing to wait for, no case is made, so a caller must be ready for a null result
    // before chaining onto it.
    EXPECT_EQ(Tween::DelayedCall(0.f, [&] { ++calls; }), nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Tween::DelayedCall(-1.f, [&] { ++calls; }), nullptr);
    EXPECT_EQ(calls, 2);
}

TEST(TweenCalls, DelayedCallRunsOnceAfterItsDelay) {
    SchedulerRig rig;
    int calls = 0;
    TweenCasePtr t = Tween::DelayedCall(0.5f, [&] { ++calls; });
    ASSERT_TRUE(t);
    // The wait is stored as the duration, not as the delay, so the whole call is one case that
    // completes when its time is up.
    EXPECT_EQ(t->duration, 0.5f);
    EXPECT_EQ(t->delay, 0.f);
    // Half a second is 30 frames. Checking at 29 and at 31 leaves one frame on either side for
    // rounding.
    rig.h.frames(29);
    EXPECT_EQ(calls, 0);
    rig.h.frames(2);
    EXPECT_EQ(calls, 1);
    rig.h.frames(60);
    EXPECT_EQ(calls, 1);
}

TEST(TweenCalls, NextFrameOnThePhysicsListFiresInTheNextPhysicsStep) {
    // With frames of 0.02 s each frame holds one physics step, so one frame moves the physics list
    // by one tick.
    SchedulerRig rig(0.02);
    bool inStep = false;
    long long firedOn = -1;
    rig.h.frames(1);
    const long long startedOn = Tween::TickCount(TweenType::PhysicsStep);
    Tween::NextFrame(
        [&] {
            // Read inside the callback, because the flag holds only while the step is running.
            inStep = Time::inPhysicsStep();
            firedOn = Tween::TickCount(TweenType::PhysicsStep);
        },
        1, false, TweenType::PhysicsStep);
    rig.h.frames(1);
    EXPECT_TRUE(inStep);
    EXPECT_EQ(firedOn, startedOn + 1);
}

TEST(TweenCalls, NextFrameOffsetsCountTicksOfTheirList) {
    struct Case {
        int offset;
        int expectedTicks;  // ticks after the start at which it fires
    };
    // Offsets 0 and 1 both fire on the first tick here, since the call is made between ticks and
    // there is no running pass for an offset of 0 to join. An offset of 3 fires on the third tick.
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
        SchedulerRig rig;
        rig.h.frames(1);
        const long long start = Tween::TickCount(TweenType::Frame);
        long long firedOn = -1;
        Tween::NextFrame([&] { firedOn = Tween::TickCount(TweenType::Frame); }, c.offset);
        rig.h.frames(5);
        EXPECT_EQ(firedOn, start + c.expectedTicks) << c.offset;
    }
}

TEST(TweenCalls, UnknownListCreatesNothing) {
    SchedulerRig rig;
    bool fired = false;
    // The two calls treat an unknown list differently: NextFrame returns null, while
    // DoWaitForCondition still returns a case, which is inactive and in no slot.
    EXPECT_EQ(Tween::NextFrame([&] { fired = true; }, 1, false, static_cast<TweenType>(7)),
              nullptr);
    auto orphan =
        Tween::DoWaitForCondition([](TweenCaseCondition&) {}, false, static_cast<TweenType>(-1));
    EXPECT_EQ(orphan->activeId, -1);
    EXPECT_FALSE(orphan->isActive);
    rig.h.frames(3);
    EXPECT_FALSE(fired);
}

TEST(TweenCalls, ConditionCaseCompletesWhenItsCallbackSaysSo) {
    SchedulerRig rig;
    int polls = 0;
    bool done = false;
    TweenCasePtr t = Tween::DoWaitForCondition([&](TweenCaseCondition& self) {
        // Completing from inside the case's own callback finishes it in the same tick, so
        // OnComplete has run by the end of the fourth frame and there is no fifth poll.
        if (++polls == 4) self.Complete();
    });
    t->OnComplete([&] { done = true; });
    rig.h.frames(3);
    EXPECT_FALSE(done);
    rig.h.frames(1);
    EXPECT_TRUE(done);
    rig.h.frames(3);
    EXPECT_EQ(polls, 4);
}

// --- Pause, remove, collections -------------------------------------------------------

TEST(TweenLists, PauseAndResumeActOnWholeLists) {
    // At 0.02 s a frame, the frame list and the physics list both advance once per frame, so three
    // frames are enough to tell a paused list from a running one.
    SchedulerRig rig(0.02);
    // Both tweens last ten seconds, so neither can end during the test and stop for that reason.
    TweenCasePtr frame = Tween::DoFloat(0.f, 1.f, 10.f, [](float) {});
    TweenCasePtr step = Tween::DoFloat(
        0.f, 1.f, 10.f, [](float) {}, 0.f, false, TweenType::PhysicsStep);
    rig.h.frames(1);
    Tween::Pause(TweenType::Frame);
    const float frameState = frame->state, stepState = step->state;
    rig.h.frames(3);
    EXPECT_EQ(frame->state, frameState);
    EXPECT_GT(step->state, stepState);
    Tween::PauseAll();
    const float stepPaused = step->state;
    rig.h.frames(3);
    EXPECT_EQ(step->state, stepPaused);
    Tween::ResumeAll();
    rig.h.frames(1);
    EXPECT_GT(frame->state, frameState);
    EXPECT_GT(step->state, stepPaused);

    // Clears one list only; its cases become inactive at once, while the other list keeps running.
    Tween::Remove(TweenType::PhysicsStep);
    EXPECT_FALSE(step->isActive);
    EXPECT_TRUE(frame->isActive);
    Tween::RemoveAll();
    EXPECT_FALSE(frame->isActive);
    // The removed cases leave their lists by the end of this tick.
    rig.h.frames(1);
    EXPECT_EQ(Tween::ActiveTweensCount(TweenType::Frame), 0);
    EXPECT_EQ(Tween::ActiveTweensCount(TweenType::PhysicsStep), 0);
}

TEST(TweenCollections, FiresOnceAfterEveryMemberCompleted) {
    SchedulerRig rig;
    int fired = 0;
    // Cases started between this call and EndTweenCaseCollection join the collection by
    // themselves.
    TweenCaseCollectionPtr collection = Tween::BeginTweenCaseCollection();
    TweenCasePtr a = Tween::DoFloat(0.f, 1.f, 0.1f, [](float) {});
    TweenCasePtr b = Tween::DoFloat(0.f, 1.f, 0.2f, [](float) {});
    Tween::EndTweenCaseCollection();
    TweenCasePtr c = Tween::DoFloat(0.f, 1.f, 0.3f, [](float) {});
    TweenCasePtr outside = Tween::DoFloat(0.f, 1.f, 0.05f, [](float) {});
    // Adds a case that was started after the collection was closed. The other late case stays out,
    // so there are three members.
    collection = collection + c;
    collection->OnComplete([&] { ++fired; });
    EXPECT_EQ(collection->tweensCount, 3);
    EXPECT_EQ(collection->TweenCases().size(), 3u);

    // After 0.25 s the tweens of 0.1 and 0.2 s are done and the one of 0.3 s is not. The outside
    // tween has finished too, and a count of 2 shows that it was not included.
    rig.h.seconds(0.25);
    EXPECT_EQ(collection->completedTweensCount, 2);
    EXPECT_FALSE(collection->IsComplete());
    EXPECT_EQ(fired, 0);
    rig.h.seconds(0.1);
    EXPECT_TRUE(collection->IsComplete());
    EXPECT_EQ(fired, 1);
}

TEST(TweenCollections, AKilledMemberMeansItNeverFires) {
    SchedulerRig rig;
    bool fired = false;
    TweenCaseCollectionPtr collection = Tween::BeginTweenCaseCollection();
    // The result can be dropped, since the open collection has already taken the case in.
    Tween::DoFloat(0.f, 1.f, 0.1f, [](float) {});
    TweenCasePtr doomed = Tween::DoFloat(0.f, 1.f, 0.1f, [](float) {});
    Tween::DoFloat(0.f, 1.f, 0.1f, [](float) {});
    Tween::EndTweenCaseCollection();
    collection->OnComplete([&] { fired = true; });
    doomed->Kill();
    rig.h.seconds(0.5);
    // The killed case still belongs to the three members but never counts as completed, so the
    // total stops at 2.
    EXPECT_EQ(collection->completedTweensCount, 2);
    EXPECT_FALSE(fired);
}

TEST(TweenCollections, CompleteAndKillReachEveryMember) {
    SchedulerRig rig;
    bool fired = false;
    auto collection = Tween::BeginTweenCaseCollection();
    TweenCasePtr a = longWait();
    TweenCasePtr b = longWait();
    Tween::EndTweenCaseCollection();
    collection->OnComplete([&] { fired = true; });
    collection->Complete();
    // Completion reaches the members' callbacks on their next tick, and the collection fires from
    // there.
    rig.h.frames(1);
    EXPECT_TRUE(fired);

    auto second = Tween::BeginTweenCaseCollection();
    TweenCasePtr c = longWait();
    Tween::EndTweenCaseCollection();
    second->Kill();
    // Checked without running a frame, because a kill takes effect on the members' flags at once.
    EXPECT_FALSE(c->isActive);
}

// --- Teardown and hosted routines -----------------------------------------------------

gridlock::Routine countFrames(int* counter) {
    while (true) {
        // Counts before it first waits, so starting the routine already adds 1 and each later
        // frame adds 1 more.
        ++*counter;
        co_await gridlock::nextFrame();
    }
}

TEST(TweenScheduler, HostedRoutinesOutliveSceneLoads) {
    int frames = 0;  // written by the routine: declared before the rig
    SchedulerRig rig;
    rig.h.engine().setBuildScenes({{"first", nullptr, nullptr}, {"second", nullptr, nullptr}});
    rig.h.engine().loadScene(0);
    gridlock::RoutineId id = Tween::StartRoutine(countFrames(&frames));
    ASSERT_TRUE(id);
    rig.h.frames(2);
    rig.h.engine().loadScene(1);
    rig.h.frames(2);
    // One from the start, two frames before the second load and two after it: no frame was lost to
    // the scene change.
    EXPECT_EQ(frames, 5);
    EXPECT_TRUE(rig.tween) << "the scheduler's object was kept";
    // Stopping by id is the only way this routine ends, as its loop has no exit.
    Tween::StopRoutine(id);
    rig.h.frames(2);
    EXPECT_EQ(frames, 5);
}

TEST(TweenScheduler, DestroyObjectEmptiesTheListsWithoutCompletingAndStopsRoutines) {
    int frames = 0;
    SchedulerRig rig;
    bool completed = false;
    float value = 0.f;
    TweenCasePtr t = Tween::DoFloat(0.f, 1.f, 1.f, [&](float v) { value = v; });
    t->OnComplete([&] { completed = true; });
    Tween::StartRoutine(countFrames(&frames));
    rig.h.frames(2);
    const float before = value;
    Tween::DestroyObject();
    // The list is empty straight after the call, with no tick needed, unlike after a kill.
    EXPECT_EQ(Tween::ActiveTweensCount(TweenType::Frame), 0);
    EXPECT_EQ(Tween::TweenAt(TweenType::Frame, 0), nullptr);
    rig.h.frames(3);
    EXPECT_EQ(value, before);
    EXPECT_FALSE(completed);
    // One from the start and two from the frames before the teardown; the three frames after it
    // add nothing.
    EXPECT_EQ(frames, 3);
    TweenCasePtr next = longWait();
    EXPECT_EQ(next->activeId, 0) << "the emptied list takes new cases from slot 0";
}

TEST(TweenScheduler, OnlyTheFirstSchedulerTicks) {
    SchedulerRig rig;
    SceneObject::create("second")->addComponent<Tween>();
    EXPECT_EQ(Tween::instance(), rig.tween);
    rig.h.frames(1);
    const long long ticks = Tween::TickCount(TweenType::Frame);
    // If the second scheduler ticked as well, the count would rise by more than 4 over these four
    // frames.
    rig.h.frames(4);
    EXPECT_EQ(Tween::TickCount(TweenType::Frame), ticks + 4);
}

}  // namespace
}  // namespace Kestrel
