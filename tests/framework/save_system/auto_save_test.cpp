// The auto-save routine: a Save() every 30 seconds of game time, on the scheduler's host.

#include <gtest/gtest.h>

#include "framework/save/save_system.h"
#include "platform/core/time.h"
#include "save_system_rig.h"
#include "testkit/harness.h"
#include "tween/tween.h"

namespace Kestrel::savetest {
namespace {

// Advances engine time and counts this log line to see when the auto-save routine has written. A
// save needs both the interval to pass and a mark set since the last one. WaitForWrites() comes
// before each count, so a write still under way cannot be missed.
constexpr const char* kSaved = "[Save Controller]: Game is saved!";

class AutoSaveTest : public SaveSystemTest {
  protected:
    void TearDown() override {
        SaveController::WipeStatics();  // while the engine still runs the routine
        Tween::DestroyObject();
        SaveSystemTest::TearDown();
    }
    gridlock::testkit::Harness h{0.1};
};

// The checks fall at 29.5, 30.5, 60.5 and 90.5 seconds, half a second away from the attempts at
// 30, 60 and 90.
TEST_F(AutoSaveTest, SavesAMarkedChangeEveryThirtySeconds) {
    SaveController::Initialise(true, false, -1.f);
    SaveController::MarkAsSaveIsRequired();
    h.seconds(29.5);
    SaveController::WaitForWrites();
    EXPECT_EQ(log.count(kSaved), 0);
    h.seconds(1.0);
    SaveController::WaitForWrites();
    EXPECT_EQ(log.count(kSaved), 1);

    // Without a mark the next attempt writes nothing; with one, it writes again.
    h.seconds(30.0);
    SaveController::WaitForWrites();
    EXPECT_EQ(log.count(kSaved), 1);
    SaveController::MarkAsSaveIsRequired();
    h.seconds(30.0);
    SaveController::WaitForWrites();
    EXPECT_EQ(log.count(kSaved), 2);
}

// At half speed 45 seconds count as 22.5, short of the interval; 16 more make 61, which count as
// 30.5.
TEST_F(AutoSaveTest, CountsScaledGameTime) {
    SaveController::Initialise(true, false, -1.f);
    SaveController::MarkAsSaveIsRequired();
    gridlock::Time::setTimeScale(0.5f);
    h.seconds(45.0);
    SaveController::WaitForWrites();
    EXPECT_EQ(log.count(kSaved), 0);
    h.seconds(16.0);
    SaveController::WaitForWrites();
    EXPECT_EQ(log.count(kSaved), 1);
}

// 61 seconds would cover two attempts if the routine were running.
TEST_F(AutoSaveTest, OnlyWhenAsked) {
    SaveController::Initialise(false, false, -1.f);
    SaveController::MarkAsSaveIsRequired();
    h.seconds(61.0);
    SaveController::WaitForWrites();
    EXPECT_EQ(log.count(kSaved), 0);
}

TEST_F(AutoSaveTest, InitialiseTakesTheClockUnlessOverridden) {
    h.seconds(5.0);
    // Read directly before Initialise with no time advanced between, and cast to float like the
    // stored field, so exact equality holds.
    const float now = static_cast<float>(gridlock::Time::time());
    SaveController::Initialise(false, false, -1.f);
    SaveController::ForceSave();
    EXPECT_EQ(savedData().lastFlushTime, now);
    NextRun();
    SaveController::Initialise(false, false, 2.f);
    SaveController::ForceSave();
    EXPECT_EQ(savedData().lastFlushTime, 2.f);
}

}  // namespace
}  // namespace Kestrel::savetest
