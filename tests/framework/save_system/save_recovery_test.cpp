// Save files that cannot be read: the backup is tried, and nothing unreadable is ever
// written over; it is moved aside under a new name before a fresh save starts.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/save/save_system.h"
#include "framework/support/save_file_with.h"
#include "save_system_rig.h"

namespace Kestrel::savetest {
namespace {

using gridlock::LogLevel;

class SaveRecoveryTest : public SaveSystemTest {
  protected:
    // Two runs' worth of writes: "save" holds 2 coins, "save.bak" holds 1.
    void WriteTwoSaves() {
        SaveController::Load(0.f);
        SimpleIntSave* coins = SaveController::GetSaveObject<SimpleIntSave>("coins");
        coins->SetValue(1);
        SaveController::ForceSave();
        coins->SetValue(2);
        SaveController::ForceSave();
        NextRun();
    }
    int LoadedCoins() {
        SimpleIntSave* coins = SaveController::GetSaveObject<SimpleIntSave>("coins");
        return coins ? coins->Value() : -1;
    }
    bool LoggedErrorStartingWith(const std::string& prefix) const {
        for (const gridlock::LogLine& line : log.lines()) {
            if (line.level == LogLevel::Error && line.message.starts_with(prefix)) return true;
        }
        return false;
    }
    bool LoggedErrorEndingWith(const std::string& suffix) const {
        for (const gridlock::LogLine& line : log.lines()) {
            if (line.level == LogLevel::Error && line.message.ends_with(suffix)) return true;
        }
        return false;
    }
};

TEST_F(SaveRecoveryTest, ACorruptSaveWithAGoodBackupLoadsTheBackup) {
    WriteTwoSaves();
    const std::string backupBytes = readBytes(backupPath());
    std::string damaged = readBytes(savePath());
    damaged.resize(damaged.size() / 2);
    writeBytes(savePath(), damaged);

    int raised = 0;
    SaveController::AddOnSaveLoaded([&] { ++raised; });
    SaveController::Load(0.f);
    EXPECT_EQ(LoadedCoins(), 1);
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(LoggedErrorStartingWith("[Save Controller]: " + savePath().string() +
                                        ": not a readable save file: byte "));
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "[Save Controller]: Loaded the backup " + backupPath().string()));

    // The damaged file is kept under a new name, byte for byte.
    const std::vector<std::string> aside = filesStartingWith("save.unreadable-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(readBytes(file(aside[0])) == damaged);
    EXPECT_FALSE(fs::exists(savePath()));

    // The next write creates "save" and leaves the good backup alone.
    SaveController::ForceSave();
    EXPECT_EQ(storedJson(savedData(), saveNameHash("coins")), R"({"value":1})");
    EXPECT_TRUE(readBytes(backupPath()) == backupBytes);
}

TEST_F(SaveRecoveryTest, WhenNeitherFileReadsBothAreMovedAsideAndAFreshSaveStarts) {
    WriteTwoSaves();
    const std::string badSave = "not a save file";
    const std::string badBackup = readBytes(backupPath()).substr(0, 40);
    writeBytes(savePath(), badSave);
    writeBytes(backupPath(), badBackup);

    SaveController::Load(0.f);
    EXPECT_TRUE(SaveController::IsSaveLoaded());
    EXPECT_EQ(LoadedCoins(), 0);
    EXPECT_TRUE(
        log.contains(LogLevel::Error, "[Save Controller]: No readable save; starting a fresh one"));
    EXPECT_TRUE(LoggedErrorStartingWith("[Save Controller]: " + backupPath().string() +
                                        ": not a readable save file: byte "));

    const std::vector<std::string> saveAside = filesStartingWith("save.unreadable-");
    const std::vector<std::string> backupAside = filesStartingWith("save.bak.unreadable-");
    ASSERT_EQ(saveAside.size(), 1u);
    ASSERT_EQ(backupAside.size(), 1u);
    EXPECT_EQ(readBytes(file(saveAside[0])), badSave);
    EXPECT_TRUE(readBytes(file(backupAside[0])) == badBackup);

    // Two fresh writes: the kept files are still there, unchanged.
    SaveController::ForceSave();
    SaveController::ForceSave();
    SaveController::WaitForWrites();
    EXPECT_EQ(readBytes(file(saveAside[0])), badSave);
    EXPECT_TRUE(readBytes(file(backupAside[0])) == badBackup);
    EXPECT_TRUE(fs::exists(savePath()));
    EXPECT_TRUE(fs::exists(backupPath()));
}

// A replacement that was cut off between keeping the backup and renaming the new file into
// place leaves only the backup.
TEST_F(SaveRecoveryTest, AMissingSaveWithABackupLoadsTheBackup) {
    WriteTwoSaves();
    fs::remove(savePath());
    SaveController::Load(0.f);
    EXPECT_EQ(LoadedCoins(), 1);
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "[Save Controller]: Loaded the backup " + backupPath().string()));
    EXPECT_TRUE(filesStartingWith("save.unreadable-").empty());
}

TEST_F(SaveRecoveryTest, APeekChangesNothingOnDisk) {
    WriteTwoSaves();
    writeBytes(savePath(), "garbage");
    std::unique_ptr<GlobalSave> copy = SaveController::GetGlobalSave();
    EXPECT_EQ(copy->GetSaveObject<SimpleIntSave>("coins")->Value(), 1);
    EXPECT_EQ(readBytes(savePath()), "garbage");
    EXPECT_TRUE(filesStartingWith("save.unreadable-").empty());
}

struct Damage {
    const char* what;
    std::string (*apply)(std::string bytes);
};

// Whatever the damage, loading finishes, hands out objects, and the damaged bytes are still
// somewhere in the folder afterwards.
TEST_F(SaveRecoveryTest, DamagedFilesNeverStopTheLoad) {
    const Damage damages[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"header only", [](std::string b) { return b.substr(0, 17); }},
        {"cut in the library name", [](std::string b) { return b.substr(0, 30); }},
        {"cut before the end record", [](std::string b) { return b.substr(0, b.size() - 1); }},
        {"length prefix flipped",
         [](std::string b) {
             b.at(20) = static_cast<char>(b.at(20) ^ 0x80);
             return b;
         }},
        {"record type flipped",
         [](std::string b) {
             b.at(0) = static_cast<char>(b.at(0) ^ 0x10);
             return b;
         }},
        {"every byte from the middle flipped",
         [](std::string b) {
             for (std::size_t i = b.size() / 2; i < b.size(); ++i)
                 b[i] = static_cast<char>(~b[i]);
             return b;
         }},
        {"text byte flipped",
         [](std::string b) {
             std::size_t at = b.find("value");
             if (at != std::string::npos) b[at] = static_cast<char>(b[at] ^ 0x01);
             return b;
         }},
        {"trailing bytes", [](std::string b) { return b + std::string(9, '\x0b'); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_))
            fs::remove(entry.path());
        SaveController::WipeStatics();
        SaveController::Load(0.f);
        SaveController::GetSaveObject<SimpleIntSave>("coins")->SetValue(3);
        SaveController::GetSaveObject<LevelRecord>("level")->CurrentLevelID = 9;
        SaveController::ForceSave();
        NextRun();
        const std::string damaged = damage.apply(readBytes(savePath()));
        writeBytes(savePath(), damaged);
        fs::remove(backupPath());

        SaveController::Load(0.f);
        EXPECT_TRUE(SaveController::IsSaveLoaded());
        const int coins = LoadedCoins();
        EXPECT_TRUE(coins == 3 || coins == 0 || coins == -1) << coins;
        SaveController::ForceSave();
        SaveController::WaitForWrites();

        bool kept = false;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename() == "save") continue;  // rewritten by this run
            kept |= readBytes(entry.path()) == damaged;
        }
        // A file that still read is the backup of the new write; one that did not is aside.
        EXPECT_TRUE(kept);
    }
}

struct BadText {
    const char* text;
    const char* problem;
};

// A write killed before its rename leaves a temporary file, even a complete one: it is never
// read as a save, and the next start deletes it.
TEST_F(SaveRecoveryTest, TemporaryFilesOfKilledWritesAreDeletedAndNeverRead) {
    writeBytes(savePath(), testing::saveFileWith({{"coins", R"({"value":3})"}}));
    writeBytes(file(".save.tmp-a1B2c3"), testing::saveFileWith({{"coins", R"({"value":5})"}}));
    writeBytes(file(".save.tmp-x9Y8z7"), "half a sa");

    SaveController::Load(0.f);
    EXPECT_EQ(LoadedCoins(), 3);
    EXPECT_TRUE(filesStartingWith(".save.tmp-").empty());
    EXPECT_TRUE(
        log.contains(LogLevel::Info,
                     "[Save Controller]: Removed 2 temporary file(s) left by interrupted writes"));

    // With no save at all, a temporary file is still no save.
    NextRun();
    fs::remove(savePath());
    writeBytes(file(".save.tmp-a1B2c3"), testing::saveFileWith({{"coins", R"({"value":5})"}}));
    SaveController::Load(0.f);
    EXPECT_EQ(LoadedCoins(), 0);
    EXPECT_TRUE(filesStartingWith(".save.tmp-").empty());
}

// A stored text that does not read counts as missing: the object starts from its initial
// values and is saved from then on, the other objects are untouched, and the file as it was
// is kept, byte for byte, before the first write replaces it.
TEST_F(SaveRecoveryTest, AnUnreadableObjectStartsFreshAndTheFileIsKeptBeforeTheNextWrite) {
    const BadText bad[] = {
        {R"({"CurrentLevelID":"3","ActualLevelID":3})",
         "field \"CurrentLevelID\": expected an integer, found a string"},
        {R"({"CurrentLevelID":3,"ActualLevelID":)", ""},
        {R"({"CurrentLevelID":1e3})", "field \"CurrentLevelID\": expected an integer"},
        {R"({"CurrentLevelID":9999999999})", "field \"CurrentLevelID\""},
        {R"([3,3])", "expected a JSON object"},
        {"not json at all", ""},
    };
    for (const BadText& b : bad) {
        SCOPED_TRACE(b.text);
        for (const fs::directory_entry& entry : fs::directory_iterator(dir_))
            fs::remove(entry.path());
        NextRun();
        const std::string original = testing::saveFileWith(
            {{"level", b.text}, {"coins", R"({"value":40})"}, {"other", R"({"value":"x"})"}});
        writeBytes(savePath(), original);

        SaveController::Load(0.f);
        LevelRecord* level = SaveController::GetSaveObject<LevelRecord>("level");
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->CurrentLevelID, 0);
        EXPECT_EQ(level->ActualLevelID, 0);
        const std::string error =
            "[Save Controller]: Save object \"level\" (1594891052) cannot "
            "be read as Kestrel.savetest.LevelRecord: ";
        EXPECT_TRUE(LoggedErrorStartingWith(error + b.problem));
        EXPECT_TRUE(LoggedErrorEndingWith("; it starts again from its initial values"));
        EXPECT_EQ(LoadedCoins(), 40);
        EXPECT_TRUE(filesStartingWith("save.original-").empty());  // nothing written yet

        level->CurrentLevelID = 1;
        SaveController::ForceSave();
        SaveController::ForceSave();
        const std::vector<std::string> kept = filesStartingWith("save.original-");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_TRUE(readBytes(file(kept[0])) == original);
        EXPECT_TRUE(log.contains(LogLevel::Warning,
                                 "[Save Controller]: The save file as it was read is kept as " +
                                     file(kept[0]).string()));
        const GlobalSaveData saved = savedData();
        EXPECT_EQ(storedJson(saved, saveNameHash("level")),
                  R"({"CurrentLevelID":1,"ActualLevelID":0})");
        EXPECT_EQ(storedJson(saved, saveNameHash("coins")), R"({"value":40})");
        EXPECT_EQ(storedJson(saved, saveNameHash("other")), R"({"value":"x"})");

        NextRun();
        SaveController::Load(0.f);
        EXPECT_EQ(SaveController::GetSaveObject<LevelRecord>("level")->CurrentLevelID, 1);
        EXPECT_FALSE(LoggedErrorEndingWith("; it starts again from its initial values"));
    }
}

// Every object of the file is judged alone; one kept copy holds all their texts. A run that
// writes nothing keeps no copy: the file is still as it was.
TEST_F(SaveRecoveryTest, SeveralUnreadableObjectsShareOneKeptCopy) {
    const std::string original = testing::saveFileWith({{"level", R"({"CurrentLevelID":"3"})"},
                                                        {"coins", R"({"value":true})"},
                                                        {"gems", R"({"value":5})"}});
    writeBytes(savePath(), original);
    SaveController::Load(0.f);
    ASSERT_NE(SaveController::GetSaveObject<LevelRecord>("level"), nullptr);
    NextRun();
    EXPECT_TRUE(readBytes(savePath()) == original);
    EXPECT_TRUE(filesStartingWith("save.original-").empty());

    SaveController::Load(0.f);
    SaveController::GetSaveObject<LevelRecord>("level")->CurrentLevelID = 2;
    SaveController::ForceSave();
    // Found after the first write: the file on disk now differs, the copy is of the file read.
    EXPECT_EQ(LoadedCoins(), 0);
    EXPECT_EQ(SaveController::GetSaveObject<SimpleIntSave>("gems")->Value(), 5);
    SaveController::GetSaveObject<SimpleIntSave>("coins")->SetValue(7);
    SaveController::ForceSave();
    const std::vector<std::string> kept = filesStartingWith("save.original-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(readBytes(file(kept[0])) == original);
    EXPECT_EQ(storedJson(savedData(), saveNameHash("coins")), R"({"value":7})");
}

// The same holds for a separate copy of the stored save written back whole.
TEST_F(SaveRecoveryTest, ACustomSaveOfAnUnreadableObjectKeepsTheFileToo) {
    const std::string original = testing::saveFileWith({{"level", "{"}});
    writeBytes(savePath(), original);
    std::unique_ptr<GlobalSave> copy = SaveController::GetGlobalSave();
    copy->GetSaveObject<LevelRecord>("level")->CurrentLevelID = 4;
    SaveController::SaveCustom(copy.get());
    const std::vector<std::string> kept = filesStartingWith("save.original-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(readBytes(file(kept[0])) == original);
    EXPECT_EQ(storedJson(savedData(), saveNameHash("level")),
              R"({"CurrentLevelID":4,"ActualLevelID":0})");
}

}  // namespace
}  // namespace Kestrel::savetest
