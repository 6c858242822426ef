// How writes reach the disk: a snapshot taken when the write is handed over, one writer
// thread in order, atomic replacement with the previous file kept as "save.bak".

#include <gtest/gtest.h>

#include <string>

#include "framework/save/save_system.h"
#include "save_system_rig.h"

namespace Kestrel::savetest {
namespace {

using gridlock::LogLevel;

using SaveWritesTest = SaveSystemTest;

// The writer is held so that the change lands while the write is still queued: a writer that
// read the live objects would write 2.
TEST_F(SaveWritesTest, AChangeAfterForceSaveStaysOutOfThatWrite) {
    SaveController::Load(0.f);
    SimpleIntSave* coins = SaveController::GetSaveObject<SimpleIntSave>("coins");
    coins->SetValue(1);
    SaveController::HoldWritesForTests(true);
    SaveController::ForceSave();
    EXPECT_TRUE(log.contains(LogLevel::Info, "[Save Controller]: Game is saved!"))
        << "logged when handed over, not when written";
    coins->SetValue(2);
    // Together with the lines around it, this covers three kinds of late change: a new value in a
    // known object, a new object and a plain field of the save. Each must be missing from the
    // file, so the snapshot has to cover the whole save and not just the object texts.
    SaveController::GetSaveObject<SimpleIntSave>("gems")->SetValue(5);
    SaveController::SetLevelId(3);
    SaveController::HoldWritesForTests(false);

    const GlobalSaveData data = savedData();
    EXPECT_EQ(storedJson(data, saveNameHash("coins")), R"({"value":1})");
    EXPECT_EQ(storedJson(data, saveNameHash("gems")), std::nullopt);
    EXPECT_EQ(data.containers.size(), 1u);
    EXPECT_EQ(data.levelId, 0);
}

TEST_F(SaveWritesTest, QueuedWritesLandInOrderAndKeepThePreviousFile) {
    SaveController::Load(0.f);
    SimpleIntSave* coins = SaveController::GetSaveObject<SimpleIntSave>("coins");
    SaveController::HoldWritesForTests(true);
    for (int value : {1, 2, 3}) {
        coins->SetValue(value);
        SaveController::ForceSave();
    }
    // With the writer held, all three writes are still queued, so their order is decided by the
    // queue and not by lucky timing.
    EXPECT_EQ(SaveController::CompletedWritesForTests(), 0u);
    SaveController::HoldWritesForTests(false);
    SaveController::WaitForWrites();
    // Three completed writes show that queued saves are not merged into one. Each replacement
    // keeps the file before it, so "save" ends with 3 and "save.bak" with 2, while the 1 is gone.
    EXPECT_EQ(SaveController::CompletedWritesForTests(), 3u);
    EXPECT_EQ(storedJson(savedData(savePath()), saveNameHash("coins")), R"({"value":3})");
    EXPECT_EQ(storedJson(savedData(backupPath()), saveNameHash("coins")), R"({"value":2})");
    // Nothing else is left behind: no temporary files.
    EXPECT_EQ(filesStartingWith(""), (std::vector<std::string>{"save", "save.bak"}));
}

TEST_F(SaveWritesTest, ResettingFinishesPendingWrites) {
    SaveController::Load(0.f);
    SaveController::GetSaveObject<SimpleIntSave>("coins")->SetValue(6);
    SaveController::HoldWritesForTests(true);
    SaveController::ForceSave();
    // The hold is still on at this point. A reset that joined the writer without releasing it
    // would never return, and one that dropped the queue would leave no file for the next line to
    // read.
    SaveController::WipeStatics();  // releases the hold, writes, joins
    EXPECT_EQ(storedJson(savedData(), saveNameHash("coins")), R"({"value":6})");
    // The writer starts again for the next run.
    SaveController::Load(0.f);
    SaveController::GetSaveObject<SimpleIntSave>("coins")->SetValue(7);
    SaveController::ForceSave();
    EXPECT_EQ(storedJson(savedData(), saveNameHash("coins")), R"({"value":7})");
}

TEST_F(SaveWritesTest, SaveCustomWritesBeforeReturningAndAfterEarlierWrites) {
    // A null save is ignored, even before anything has been loaded.
    SaveController::SaveCustom(nullptr);
    EXPECT_FALSE(fs::exists(savePath()));

    SaveController::Load(0.f);
    SaveController::GetSaveObject<SimpleIntSave>("coins")->SetValue(1);
    SaveController::ForceSave();
    std::unique_ptr<GlobalSave> custom = SaveController::GetGlobalSave();
    custom->GetSaveObject<SimpleIntSave>("coins")->SetValue(50);
    // The 1 from ForceSave may still be queued when GetGlobalSave is called, and it must not land
    // after the 50. The file is decoded directly below because savedData would wait for the writer
    // and hide a SaveCustom that returned too early.
    SaveController::SaveCustom(custom.get());
    // No wait: the file is complete when SaveCustom returns.
    SaveDecodeResult decoded = decodeBytes(readBytes(savePath()));
    ASSERT_TRUE(decoded.ok()) << decoded.error;
    EXPECT_EQ(storedJson(*decoded.data, saveNameHash("coins")), R"({"value":50})");
    EXPECT_FALSE(log.contains(LogLevel::Error, "[Save Controller]: The save was not written"));
}

TEST_F(SaveWritesTest, PresetsSaveWritesANamedFile) {
    SaveController::PresetsSave("preset_a");  // nothing loaded: nothing written
    SaveController::WaitForWrites();
    EXPECT_FALSE(fs::exists(file("preset_a")));

    SaveController::Load(0.f);
    SaveController::GetSaveObject<SimpleIntSave>("coins")->SetValue(4);
    SaveController::PresetsSave("preset_a");
    EXPECT_EQ(storedJson(savedData(file("preset_a")), saveNameHash("coins")), R"({"value":4})");
    // A preset goes only to its own file; the regular save is not created as a side effect.
    EXPECT_FALSE(fs::exists(savePath()));
}

TEST_F(SaveWritesTest, PresetNamesMustStayInTheDataFolder) {
    SaveController::Load(0.f);
    // The names cover a path out of the folder, a path into a subfolder, an empty name and the two
    // special directory names.
    for (const char* name : {"../escape", "sub/preset", "", "..", "."}) {
        SCOPED_TRACE(name);
        // Clearing the log for each name means the error found below was logged by this call.
        log.clear();
        SaveController::PresetsSave(name);
        EXPECT_TRUE(log.contains(
            LogLevel::Error, std::string("[Save Controller]: Cannot save the preset: \"") + name +
                                 "\" is not a plain file name inside the data folder"));
    }
    SaveController::WaitForWrites();
    // Refused names never reach the writer, so not even a failed attempt at a file is made.
    EXPECT_EQ(SaveController::CompletedWritesForTests(), 0u);
    // This is where "../escape" would have ended up, beside the test's own folder, where TearDown
    // would not remove it.
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape"));
}

TEST_F(SaveWritesTest, DeleteSaveFileRemovesTheSaveAndItsBackup) {
    SaveController::DeleteSaveFile();  // nothing there: no error
    EXPECT_TRUE(log.lines().empty());

    SaveController::Load(0.f);
    SaveController::HoldWritesForTests(true);
    SaveController::ForceSave();
    // The second write is what produces "save.bak"; with a single write there would be no backup
    // for the deletion to remove.
    SaveController::ForceSave();
    SaveController::HoldWritesForTests(false);
    SaveController::DeleteSaveFile();  // after the pending writes, which would bring it back
    EXPECT_FALSE(fs::exists(savePath()));
    EXPECT_FALSE(fs::exists(backupPath()));
    // Both writes ran to the end before the files were deleted; they were not dropped from the
    // queue.
    EXPECT_EQ(SaveController::CompletedWritesForTests(), 2u);
    NextRun();
    SaveController::Load(0.f);
    // The one line is the normal load message. A leftover backup would have been loaded instead,
    // with a warning of its own.
    EXPECT_EQ(log.lines().size(), 1u) << "a deleted save loads as a first run";
}

TEST_F(SaveWritesTest, AFailedWriteIsLoggedWithTheFile) {
    SaveController::Load(0.f);
    // TearDown can still run afterwards, since remove_all on a missing path does nothing and
    // reports no error.
    fs::remove_all(dir_);  // the data folder went away
    SaveController::ForceSave();
    // The failure happens on the writer thread, after ForceSave has returned, so the log can be
    // checked only once the writer is done.
    SaveController::WaitForWrites();
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "[Save Controller]: The save was not written: Cannot write " +
                                 savePath().string() +
                                 ": cannot create a temporary file: No such file or directory"));
}

}  // namespace
}  // namespace Kestrel::savetest
