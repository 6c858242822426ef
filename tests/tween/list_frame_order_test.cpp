#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "scheduler_fixture.h"
#include "tween/tween.h"

namespace Kestrel {
namespace {

using testing::SchedulerRig;

gridlock::Routine journalEveryFrame(std::vector<std::string>* journal) {
    while (true) {
        co_await gridlock::nextFrame();
        journal->push_back("routine");
    }
}

// Within a frame: the PhysicsStep list with each physics step, then the Frame list with the
// frame hooks, then the waiting routines, then the LateFrame list.
TEST(TweenListOrder, ListsTickAroundTheRoutinesInFrameOrder) {
    std::vector<std::string> journal;  // written by the routine: declared before the rig
    SchedulerRig rig(0.05, 10, 10, 10);
    auto record = [&journal](const char* what) {
        return [&journal, what](float) { journal.push_back(what); };
    };
    Tween::DoFloat(0.f, 1.f, 100.f, record("physics"), 0.f, false, TweenType::PhysicsStep);
    Tween::DoFloat(0.f, 1.f, 100.f, record("frame"), 0.f, false, TweenType::Frame);
    Tween::DoFloat(0.f, 1.f, 100.f, record("late"), 0.f, false, TweenType::LateFrame);
    Tween::StartRoutine(journalEveryFrame(&journal));
    rig.h.frames(1);

    journal.clear();
    rig.h.frames(1);
    ASSERT_GE(journal.size(), 4u);
    std::vector<std::string> steps(journal.begin(), journal.end() - 3);
    for (const std::string& s : steps)
        EXPECT_EQ(s, "physics");
    EXPECT_EQ(std::vector<std::string>(journal.end() - 3, journal.end()),
              (std::vector<std::string>{"frame", "routine", "late"}));
}

}  // namespace
}  // namespace Kestrel
