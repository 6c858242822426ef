// The link's named timers: ends in the preference store, one loop testing them once a second.
#include <gmock/gmock.h>

#include "link_rig.h"
#include "platform/io/json_record.h"

namespace tasktest {
namespace {

using gridlock::LogLevel;
namespace Calendar = gridlock::Calendar;
using std::chrono::seconds;

// Names reads the list the running link holds, and StoredCollection builds the exact text expected
// in the preferences. Checking both after a change shows that memory and store agree.
class TimersTest : public LinkRig {
  protected:
    // The names the collection lists, in order.
    static std::vector<std::string> Names(const DatabaseScript& link) {
        std::vector<std::string> names;
        for (const TimerData& t : link.timersCollection.timerData)
            names.push_back(t.timerName);
        return names;
    }
    // The text comes from the JSON writer itself, with each timer marked as not completed, so the
    // tests depend on the names and their order and not on hand-written JSON.
    static std::string StoredCollection(std::vector<std::string> names) {
        TimersCollection c;
        for (std::string& n : names)
            c.timerData.push_back({std::move(n), false});
        return gridlock::JsonRecord::write(c);
    }
};

TEST_F(TimersTest, TheFirstStartMakesTheWithdrawTimerForAMonth) {
    DatabaseScript* link = AddLink();
    harness().frames(2);
    const std::string end = Calendar::format(Calendar::addMonths(Calendar::now(), 1));
    EXPECT_EQ(Preferences::getString("WithdrawTimer"), end);
    EXPECT_FALSE(link->thirtyDaysBool);
    EXPECT_EQ(Preferences::getString("TimerCollection"), StoredCollection({"WithdrawTimer"}));
    EXPECT_TRUE(log().contains(
        LogLevel::Info, "New Timer Created with Name = WithdrawTimer and timerlength = " + end));
    // Passes come a second apart, so slightly more than a second is sure to include one.
    harness().seconds(1.1);
    // A month from a day in March is 31 days, or 2678400 seconds. The margin of 2 covers the time
    // that has run since the timer was made.
    EXPECT_NEAR(link->timertext, 31 * 24 * 3600, 2);  // March to April
    EXPECT_TRUE(
        log().contains(LogLevel::Info, "Time Remaingin = " + std::to_string(link->timertext)));

    // The next start finds it and makes none; the collection comes back from the store.
    gridlock::destroy(&link->object());
    harness().frames(1);
    // The log still holds the first start's creation line, which would otherwise be counted
    // against the second start.
    log().clear();
    link = AddLink();
    harness().frames(2);
    EXPECT_EQ(LinesWith(LogLevel::Info, "New Timer Created"), 0);
    EXPECT_EQ(Names(*link), std::vector<std::string>{"WithdrawTimer"});
    EXPECT_EQ(Preferences::getString("WithdrawTimer"), end);
}

// The stored end alone decides whether the withdraw timer is made. With the key present but no
// collection, the link makes no timer, lists none and writes no collection, even after several
// passes.
TEST_F(TimersTest, AWithdrawTimerInThePreferencesOnlyIsNotMadeAgain) {
    Preferences::setString("WithdrawTimer", "2025-03-01T00:00:00+00:00");
    DatabaseScript* link = AddLink();
    harness().frames(2);
    harness().seconds(2.5);
    EXPECT_EQ(LinesWith(LogLevel::Info, "New Timer Created"), 0);
    EXPECT_TRUE(Names(*link).empty());
    EXPECT_FALSE(Preferences::has("TimerCollection"));
}

// A pass completes at most one timer and then starts over, so with equal ends the one listed first
// goes first and the other waits for the next pass. Both the list and the stored text must shrink
// in step.
TEST_F(TimersTest, TwoTimersRunningOutTogetherCompleteOnSuccessivePasses) {
    DatabaseScript* link = AddLink();
    harness().frames(2);
    const Calendar::TimePoint end = start_ + seconds(3);
    link->CreateNewTimer("First", end);
    link->CreateNewTimer("Second", end);
    EXPECT_EQ(Names(*link), (std::vector<std::string>{"WithdrawTimer", "First", "Second"}));
    EXPECT_EQ(Preferences::getString("TimerCollection"),
              StoredCollection({"WithdrawTimer", "First", "Second"}));

    ASSERT_TRUE(harness().framesUntil([&] { return Names(*link).size() == 2; }));
    // The condition is tested before each frame, so this is the count right after the frame that
    // removed the first timer.
    const auto firstGone = gridlock::Time::frameCount();
    EXPECT_EQ(Names(*link), (std::vector<std::string>{"WithdrawTimer", "Second"}));
    EXPECT_EQ(Preferences::getString("TimerCollection"),
              StoredCollection({"WithdrawTimer", "Second"}));
    // Guards against a timer being removed before its end.
    EXPECT_GE(Calendar::now(), end);
    ASSERT_TRUE(harness().framesUntil([&] { return Names(*link).size() == 1; }));
    // A second later: one pass, a frame for the restart, and a second's wait.
    EXPECT_NEAR(static_cast<double>(gridlock::Time::frameCount() - firstGone), 61.0, 2.0);
    EXPECT_EQ(Preferences::getString("TimerCollection"), StoredCollection({"WithdrawTimer"}));
    // Their ends stay in the store; the timers are gone.
    EXPECT_TRUE(Preferences::has("First"));
}

TEST_F(TimersTest, SecondsLeftAreTruncatedTowardZero) {
    Calendar::TimePoint now = start_;
    // The source reads the local variable by reference, so assigning to it moves the calendar at
    // once, while frames go on being stepped separately.
    Calendar::setSourceForTests([&now] { return now; });
    DatabaseScript* link = AddLink();
    harness().frames(2);
    const Calendar::TimePoint end = start_ + seconds(100);
    link->CreateNewTimer("TaskingAppDaysTimer", end);
    // With 1.5 s left the field reads 1. At 3.7 s past the end it reads -3, where rounding down
    // would give -4. The middle step shows that a field of 0 does not by itself mean the timer is
    // done.
    struct Step {
        std::chrono::milliseconds before;  // now = end - before
        std::int32_t field;
        std::size_t timers;  // WithdrawTimer and, while it runs, the day timer
    } steps[] = {
        {std::chrono::milliseconds(1500), 1, 2},
        {std::chrono::milliseconds(900), 0, 2},  // 0.9 s left reads 0, and still runs
        {std::chrono::milliseconds(-3700), -3, 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.before.count());
        now = end - s.before;
        // Long enough for one pass to see the new time before the field is checked.
        harness().seconds(1.05);
        EXPECT_EQ(link->DaysCompleteTimerTaskingApp, s.field);
        EXPECT_EQ(link->timersCollection.timerData.size(), s.timers);
    }
    // A field keeps its last value once its timer is gone.
    harness().seconds(3);
    // The withdraw timer is still listed, so these seconds are not idle: passes go on and leave
    // the field alone.
    EXPECT_EQ(link->DaysCompleteTimerTaskingApp, -3);
}

TEST_F(TimersTest, EachKnownNameFillsItsField) {
    DatabaseScript* link = AddLink();
    harness().frames(2);
    const char* names[] = {
        "TaskingAppDaysTimer",          "BigBanner",     "BannersTimer", "RewardedAdsTimer",
        "RewardedAdsTimerInterStitial", "SomeOtherTimer"};
    int hours = 1;
    // Each timer gets a different length, from 1 to 6 hours, so a value landing in the wrong field
    // shows up: BigBanner must read about 7200 and BannersTimer about 10800. The sixth name has no
    // field and must not disturb the others.
    for (const char* name : names)
        link->CreateNewTimer(name, start_ + std::chrono::hours(hours++));
    log().clear();
    harness().seconds(1.1);
    EXPECT_NEAR(link->DaysCompleteTimerTaskingApp, 1 * 3600, 3);
    EXPECT_NEAR(link->bigBannerTimer, 2 * 3600, 3);
    EXPECT_NEAR(link->bannersTimers, 3 * 3600, 3);
    EXPECT_NEAR(link->rewardedAdsTimerStarted, 4 * 3600, 3);
    EXPECT_NEAR(link->rewardedAdsTimerStartedInter, 5 * 3600, 3);
    // One loop, one pass a second: the three logged timers (withdraw, day, big banner) once.
    EXPECT_EQ(LinesWith(LogLevel::Info, "Time Remaingin = "), 3);
    // The log is not cleared in between, so the count adds up: 3 lines from the first pass and 3
    // from each of three more make 12. A second loop started by CreateNewTimer would give more.
    harness().seconds(3);
    EXPECT_EQ(LinesWith(LogLevel::Info, "Time Remaingin = "), 12);
}

TEST_F(TimersTest, AnEndThatIsNoDateCountsAsRunOut) {
    // A stored end for the withdraw timer keeps the link from making one, so the collection holds
    // just the two timers put there.
    Preferences::setString("WithdrawTimer", "2026-01-01T00:00:00+00:00");
    Preferences::setString("TimerCollection", StoredCollection({"BannersTimer", "BigBanner"}));
    Preferences::setString("BannersTimer", "11/03/2025 12:00:00");  // another machine's habit
    Preferences::setString("BigBanner", "2025-03-11T12:00:00+00:00");
    DatabaseScript* link = AddLink();
    harness().frames(2);
    ASSERT_TRUE(harness().framesUntil([&] { return Names(*link).size() == 1; }, 200));
    EXPECT_EQ(Names(*link), std::vector<std::string>{"BigBanner"});
    // With no date there is nothing to subtract, so the field keeps its initial 0 although the
    // timer is completed.
    EXPECT_EQ(link->bannersTimers, 0);
    EXPECT_TRUE(log().contains(LogLevel::Warning,
                               "Timer \"BannersTimer\" ends at \"11/03/2025 "
                               "12:00:00\", which is no date: it counts as run out"));
    // A missing end is no date either.
    Preferences::remove("BigBanner");
    // The end is read from the store again while the loop runs, so removing the key affects a
    // timer already loaded. The limit of 200 frames is a little over 3 seconds, room for several
    // passes.
    ASSERT_TRUE(harness().framesUntil([&] { return Names(*link).empty(); }, 200));
}

TEST_F(TimersTest, ATimerThatRanOutWhileTheGameWasClosedCompletesOnTheFirstPass) {
    Preferences::setString("WithdrawTimer", "2026-01-01T00:00:00+00:00");
    Preferences::setString("TimerCollection", StoredCollection({"RewardedAdsTimer"}));
    Preferences::setString("RewardedAdsTimer", Calendar::format(start_ - std::chrono::hours(1)));
    DatabaseScript* link = AddLink();
    harness().frames(2);
    // Loading does not weed out old timers: the expired one is listed until the first pass tests
    // it.
    EXPECT_EQ(Names(*link), std::vector<std::string>{"RewardedAdsTimer"});
    harness().seconds(1.05);
    EXPECT_TRUE(Names(*link).empty());
    // The end lay 3600 seconds back at the start and the first pass comes about a second later.
    // The field is filled even on the pass that completes the timer.
    EXPECT_NEAR(link->rewardedAdsTimerStarted, -3601, 1);
    EXPECT_EQ(LinesWith(LogLevel::Info, "Time Remaingin"), 0);  // not a logged name
}

// The stored text is JSON cut off in the middle. It has to be copied to its own key because the
// link goes on with an empty list, and the next new timer overwrites "TimerCollection".
TEST_F(TimersTest, AnUnreadableCollectionIsKeptAside) {
    Preferences::setString("WithdrawTimer", "2026-01-01T00:00:00+00:00");
    Preferences::setString("TimerCollection", "{\"timerData\":[{\"timerName\":");
    DatabaseScript* link = AddLink();
    harness().frames(2);
    EXPECT_EQ(Preferences::getString("TimerCollection.unreadable"),
              "{\"timerData\":[{\"timerName\":");
    EXPECT_EQ(
        LinesWith(LogLevel::Error, "The timers kept under \"TimerCollection\" cannot be read"), 1);
    link->CreateNewTimer("BannersTimer", start_ + std::chrono::hours(24));
    EXPECT_EQ(Preferences::getString("TimerCollection"), StoredCollection({"BannersTimer"}));
    // A failed load must not stop the loop: the timer added afterwards is still tested and fills
    // its field.
    harness().seconds(1.1);
    EXPECT_GT(link->bannersTimers, 0);
}

}  // namespace
}  // namespace tasktest
