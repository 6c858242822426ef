// The save across runs: first run without a file, loading, clear saves, what is written when,
// and the play-time bookkeeping.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>

#include "framework/save/save_system.h"
#include "save_system_rig.h"

namespace Kestrel::savetest {
namespace {

using gridlock::LogLevel;

// Both texts have to match the logged messages in full: SaveWritesOnlyWhatWasMarked compares
// kLoaded with ==, so rewording a message in the save system fails tests here even when saving
// still works.
constexpr const char* kSaved = "[Save Controller]: Game is saved!";
constexpr const char* kLoaded = "[Save Controller]: Save is loaded!";

using SaveRunsTest = SaveSystemTest;

TEST_F(SaveRunsTest, AFirstRunStartsFreshAndItsFirstWriteCreatesTheFile) {
    int raised = 0;
    // The handler is added before Initialise because the load inside it raises the event; added
    // afterwards, it would miss the call and raised would stay 0.
    SaveController::AddOnSaveLoaded([&] { ++raised; });
    SaveController::Initialise(false, false, -1.f);
    EXPECT_TRUE(SaveController::IsSaveLoaded());
    EXPECT_TRUE(log.contains(LogLevel::Info, kLoaded));
    EXPECT_EQ(raised, 1);
    // The single line is kLoaded, so an extra warning about the absent file would make the count
    // 2.
    EXPECT_TRUE(log.lines().size() == 1) << "a missing file is not worth a warning";

    LevelRecord* level = SaveController::GetSaveObject<LevelRecord>("level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->CurrentLevelID, 0);
    EXPECT_EQ(level->ActualLevelID, 0);
    // Requesting an object creates it in memory only, and the file must not appear before the
    // first write.
    EXPECT_FALSE(fs::exists(savePath()));

    level->CurrentLevelID = 1;
    SaveController::ForceSave();
    // The key of "level" is spelled out as a number on purpose of the check: a changed name hash
    // fails here, while a comparison through saveNameHash would change along with it and still
    // pass.
    EXPECT_EQ(storedJson(savedData(), 1594891052), R"({"CurrentLevelID":1,"ActualLevelID":0})");
    EXPECT_FALSE(fs::exists(backupPath())) << "there was no earlier file to keep";
}

TEST_F(SaveRunsTest, ASecondLoadDoesNothing) {
    int raised = 0;
    SaveController::AddOnSaveLoaded([&] { ++raised; });
    SaveController::Load(0.f);
    LevelRecord* level = SaveController::GetSaveObject<LevelRecord>("level");
    level->CurrentLevelID = 3;
    // No file was written, so a load that really ran would replace the live save and lose the 3.
    // The checks below look for the same object address, the same value, one log line and one
    // raised event.
    SaveController::Load(5.f);
    EXPECT_EQ(SaveController::GetSaveObject<LevelRecord>("level"), level);
    EXPECT_EQ(level->CurrentLevelID, 3);
    EXPECT_EQ(log.count(kLoaded), 1);
    EXPECT_EQ(raised, 1);
}

TEST_F(SaveRunsTest, OnSaveLoadedHandlersCanBeRemoved) {
    int first = 0;
    int second = 0;
    const int id = SaveController::AddOnSaveLoaded([&] { ++first; });
    SaveController::AddOnSaveLoaded([&] { ++second; });
    // Removal goes by the id that AddOnSaveLoaded returned. The second handler stays registered to
    // show that removing one leaves the other in place.
    SaveController::RemoveOnSaveLoaded(id);
    SaveController::Load(0.f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(SaveRunsTest, AClearSaveIgnoresTheFileAndRaisesNothing) {
    SaveController::Load(0.f);
    // Putting 40 on disk first gives the later check its meaning: a value of 0 can then only come
    // from the file being ignored.
    SaveController::GetSaveObject<SimpleIntSave>("coins")->SetValue(40);
    SaveController::ForceSave();
    NextRun();

    int raised = 0;
    SaveController::AddOnSaveLoaded([&] { ++raised; });
    // The true in second place asks for the clear save; the other tests here pass false and get a
    // normal load.
    SaveController::Initialise(false, true, 0.f);
    EXPECT_TRUE(SaveController::IsSaveLoaded());
    EXPECT_TRUE(log.contains(LogLevel::Info, "[Save Controller]: Created clear save!"));
    EXPECT_FALSE(log.contains(kLoaded));
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("coins")->Value(), 0);
    // Loading after a clear save does nothing either.
    SaveController::Load(0.f);
    EXPECT_EQ(raised, 0);
}

TEST_F(SaveRunsTest, ObjectsFromBeforeAClearSaveStayUsable) {
    SaveController::InitClear(0.f);
    SimpleIntSave* before = SaveController::GetSaveObject<SimpleIntSave>("coins");
    before->SetValue(3);
    SaveController::InitClear(0.f);
    before->SetValue(4);  // still a live object (ASan would catch a freed one)
    SimpleIntSave* after = SaveController::GetSaveObject<SimpleIntSave>("coins");
    // Comparing addresses proves something only because the old object is still alive. Had it been
    // freed, the new one could land at the same address.
    EXPECT_NE(after, before);
    EXPECT_EQ(after->Value(), 0);
}

// Containers nobody asks for in a run are written back with the text they were read with.
TEST_F(SaveRunsTest, AnObjectSkippedForARunKeepsItsValue) {
    SaveController::Load(0.f);
    SaveController::GetSaveObject<AmountRecord>("currency:0")->amount = 250;
    SaveController::ForceSave();
    NextRun();

    SaveController::Load(0.f);
    // This run requests "level" alone, so the 250 has to pass through two writes as stored text,
    // without an AmountRecord ever being created for it.
    SaveController::GetSaveObject<LevelRecord>("level")->CurrentLevelID = 2;
    SaveController::ForceSave();
    SaveController::ForceSave();
    const GlobalSaveData second = savedData();
    EXPECT_EQ(storedJson(second, saveNameHash("currency:0")), R"({"amount":250})");
    NextRun();

    SaveController::Load(0.f);
    EXPECT_EQ(SaveController::GetSaveObject<AmountRecord>("currency:0")->amount, 250);
    EXPECT_EQ(SaveController::GetSaveObject<LevelRecord>("level")->CurrentLevelID, 2);
}

TEST_F(SaveRunsTest, TheRestoredFlagTellsWhichObjectsWereRequested) {
    SaveController::Load(0.f);
    SaveController::GetSaveObject<SimpleIntSave>("a");
    SaveController::GetSaveObject<SimpleIntSave>("b");
    SaveController::ForceSave();
    NextRun();
    SaveController::Load(0.f);
    // Only "b" is requested in the second run, yet "a" must still be written, with its flag off.
    SaveController::GetSaveObject<SimpleIntSave>("b");
    SaveController::ForceSave();
    const GlobalSaveData data = savedData();
    ASSERT_EQ(data.containers.size(), 2u);
    // Checking by index relies on the containers keeping their order across runs: "a" was
    // requested first in the first run, so it stays at index 0.
    EXPECT_EQ(data.containers[0].hash, saveNameHash("a"));
    EXPECT_FALSE(data.containers[0].restored);
    EXPECT_EQ(data.containers[1].hash, saveNameHash("b"));
    EXPECT_TRUE(data.containers[1].restored);
}

TEST_F(SaveRunsTest, SaveWritesOnlyWhatWasMarked) {
    SaveController::Load(0.f);
    SaveController::GetSaveObject<SimpleIntSave>("coins")->SetValue(1);
    SaveController::Save();
    SaveController::WaitForWrites();
    EXPECT_TRUE(log.lines().size() == 1 && log.lines().back().message == kLoaded)
        << "an unmarked change is neither written nor logged";
    EXPECT_FALSE(fs::exists(savePath()));

    SaveController::MarkAsSaveIsRequired();
    SaveController::Save();
    // The first Save uses up the mark, so this one finds nothing to do; the counts below would be
    // 2 if the mark survived.
    SaveController::Save();
    SaveController::WaitForWrites();
    EXPECT_EQ(log.count(kSaved), 1);
    // Writes finish on another thread, so this count means something only after WaitForWrites.
    EXPECT_EQ(SaveController::CompletedWritesForTests(), 1u);
    EXPECT_EQ(storedJson(savedData(), saveNameHash("coins")), R"({"value":1})");
}

TEST_F(SaveRunsTest, ForceSaveWritesWithoutAMark) {
    SaveController::ForceSave();  // no live save yet: nothing
    SaveController::WaitForWrites();
    EXPECT_EQ(SaveController::CompletedWritesForTests(), 0u);

    SaveController::Load(0.f);
    SaveController::ForceSave();
    EXPECT_EQ(log.count(kSaved), 1);
    const GlobalSaveData data = savedData();
    // An empty save still stores its container array, with no entries. This has to be an ASSERT
    // because the next line dereferences the optional.
    ASSERT_TRUE(data.saveObjects.has_value());
    EXPECT_TRUE(data.saveObjects->empty());
}

TEST_F(SaveRunsTest, AMarkLeftByAForcedWriteIsCleared) {
    SaveController::Load(0.f);
    SaveController::MarkAsSaveIsRequired();
    SaveController::ForceSave();
    // The forced write already covered the marked change. If it left the mark set, this call would
    // write again and kSaved would be logged twice.
    SaveController::Save();
    SaveController::WaitForWrites();
    EXPECT_EQ(log.count(kSaved), 1);
}

TEST_F(SaveRunsTest, GameTimeAddsUpThePlayedTimeOfEveryRun) {
    // The last argument is the clock reading at which the run starts, not time already played:
    // 22.5 - 10 gives the 12.5 below. All the values are multiples of a half, which floats hold
    // exactly, so EXPECT_EQ is fine here.
    SaveController::Initialise(false, false, 10.f);
    EXPECT_EQ(SaveController::GameTime(), 0.f);
    SaveController::UpdateTime(22.5f);
    EXPECT_EQ(SaveController::GameTime(), 12.5f);
    SaveController::ForceSave();
    // The write moves the elapsed time into the stored total, and reading it again must not add
    // the same 12.5 twice.
    EXPECT_EQ(SaveController::GameTime(), 12.5f);
    // Only the time since the last flush is added: 24.5 - 22.5 = 2, and 12.5 + 2 = 14.5.
    SaveController::UpdateTime(24.5f);
    SaveController::ForceSave();
    const GlobalSaveData data = savedData();
    EXPECT_EQ(data.gameTime, 14.5f);
    EXPECT_EQ(data.lastFlushTime, 24.5f);
    EXPECT_EQ(data.time, 24.5f);
    NextRun();

    // Nothing calls UpdateTime: the stored play time stays as it was, write after write.
    SaveController::Initialise(false, false, 3.f);
    EXPECT_EQ(SaveController::GameTime(), 14.5f);
    SaveController::ForceSave();
    EXPECT_EQ(SaveController::GameTime(), 14.5f);
    EXPECT_EQ(savedData().gameTime, 14.5f);
    // The new run started at 3, so one unit has passed: 14.5 + 1 = 15.5. The clock of the earlier
    // run, which ended at 24.5, plays no part.
    SaveController::UpdateTime(4.f);
    EXPECT_EQ(SaveController::GameTime(), 15.5f);
}

TEST_F(SaveRunsTest, AWriteStampsTheLocalTime) {
    SaveController::Load(0.f);
    auto localTicks = [] {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        // The UTC offset shifts the seconds to local time before they become ticks, 10'000'000 to
        // a second. With now = 1 and an offset of 3600, the result lies 36'010'000'000 above the
        // constant, which is where Unix time zero falls.
        return (621355968000000000 +
                (static_cast<std::int64_t>(now) + local.tm_gmtoff) * 10'000'000);
    };
    const std::int64_t before = localTicks();
    SaveController::ForceSave();
    // std::time drops the fraction of a second. A stamp taken at 5.7 s is later than the 5 read
    // here, so the upper bound is moved up one second to 6.
    const std::int64_t after = localTicks() + 10'000'000;  // whole seconds above
    const SaveDateTime stamp = SaveController::LastExitTime();
    EXPECT_EQ(stamp.kind(), SaveTimeKind::Local);
    EXPECT_GE(static_cast<std::int64_t>(stamp.ticks()), before);
    EXPECT_LE(static_cast<std::int64_t>(stamp.ticks()), after);
    EXPECT_EQ(savedData().lastExitTime, stamp);
}

TEST_F(SaveRunsTest, TheLevelIdIsKept) {
    SaveController::Load(0.f);
    SaveController::SetLevelId(7);
    SaveController::ForceSave();
    NextRun();
    SaveController::Load(0.f);
    // NextRun wiped the static state, so the 7 can only have come from the file.
    EXPECT_EQ(SaveController::LevelId(), 7);
}

TEST_F(SaveRunsTest, GetGlobalSaveReadsASeparateCopy) {
    std::unique_ptr<GlobalSave> none = SaveController::GetGlobalSave();
    // Without a file the result is an empty save, not null.
    ASSERT_NE(none, nullptr);
    EXPECT_TRUE(none->SaveObjectsList().empty());

    SaveController::Load(0.f);
    SimpleIntSave* live = SaveController::GetSaveObject<SimpleIntSave>("coins");
    live->SetValue(8);
    SaveController::ForceSave();
    // Set after the write was handed over, so memory holds 9 and the file 8; the value read from
    // the copy shows which of the two it came from. Nothing waits for the writer here, so
    // GetGlobalSave itself has to take the pending write into account.
    live->SetValue(9);

    std::unique_ptr<GlobalSave> copy = SaveController::GetGlobalSave();
    SimpleIntSave* stored = copy->GetSaveObject<SimpleIntSave>("coins");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->Value(), 8);
    EXPECT_NE(stored, live);
    EXPECT_EQ(live->Value(), 9);
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("coins"), live);
}

}  // namespace
}  // namespace Kestrel::savetest
