// The file utility: paths inside the data folder, the encoding choice, missing files.

#include <gtest/gtest.h>

#include <string>

#include "framework/save/save_system.h"
#include "save_system_rig.h"

namespace Kestrel::savetest {
namespace {

using gridlock::LogLevel;

using SerializerTest = SaveSystemTest;

// The record refers to its container by index: saveObjects holds 0, the position of the one entry
// in containers. Every call builds an equal record, so a test can compare what it read with a
// fresh call instead of keeping the one it wrote.
GlobalSaveData OneContainer() {
    GlobalSaveData data;
    data.containers.push_back({1594891052, std::string(R"({"CurrentLevelID":5})"), true, {}});
    data.saveObjects = std::vector<std::size_t>{0};
    return data;
}

TEST_F(SerializerTest, PersistentDataPathIsTheDataFolderWithASlash) {
    EXPECT_EQ(Serializer::persistentDataPath(), gridlock::DataFolder::path().string() + "/");
    const gridlock::Result<fs::path> path = Serializer::PathAtPDP("save");
    ASSERT_TRUE(path.ok());
    EXPECT_EQ(path.value(), savePath());
}

TEST_F(SerializerTest, WritesAndReadsUnderTheDataFolder) {
    // The read below needs this file, so a failed write ends the test here.
    ASSERT_TRUE(
        Serializer::SerializeToPDP(OneContainer(), "slot", Serializer::SerializeType::Binary).ok());
    EXPECT_TRUE(Serializer::FileExistsAtPDP("slot"));
    SaveFileRead read =
        Serializer::DeserializeFromPDP("slot", Serializer::SerializeType::Binary, {}, false);
    ASSERT_EQ(read.outcome, SaveFileRead::Outcome::Read) << read.error;
    EXPECT_EQ(read.data, OneContainer());
    EXPECT_TRUE(log.lines().empty());

    ASSERT_TRUE(Serializer::DeleteFileAtPDP("slot").ok());
    EXPECT_FALSE(Serializer::FileExistsAtPDP("slot"));
    // The file is already gone by now, so this second delete covers the missing-file path.
    EXPECT_TRUE(Serializer::DeleteFileAtPDP("slot").ok()) << "a missing file is no error";
}

// One encoding choice and the log line it must cause. When message is null the level is not looked
// at, as in the Binary row.
struct TypeCase {
    Serializer::SerializeType type;
    LogLevel level;
    const char* message;  // null: nothing logged
};

TEST_F(SerializerTest, EveryEncodingChoiceWritesTheBinaryForm) {
    // The cast of 7 reaches the branch for a type the serializer does not recognise. That case
    // logs an error, yet it still writes and reads the binary form like the other two.
    const TypeCase cases[] = {
        {Serializer::SerializeType::Binary, LogLevel::Info, nullptr},
        {Serializer::SerializeType::Xml, LogLevel::Warning,
         "[Serializer]: The XML form is not supported on this platform; using the binary form."},
        {static_cast<Serializer::SerializeType>(7), LogLevel::Error,
         "Serialization type is not found."},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The capture is shared by all passes, so without this the Binary pass alone would be sure
        // to start empty and the counts would not belong to one case.
        log.clear();
        ASSERT_TRUE(Serializer::SerializeToPDP(OneContainer(), "slot", c.type, "key").ok());
        SaveFileRead read = Serializer::DeserializeFromPDP("slot", c.type, "key", false);
        ASSERT_EQ(read.outcome, SaveFileRead::Outcome::Read) << read.error;
        EXPECT_EQ(read.data, OneContainer());
        if (c.message) {
            EXPECT_EQ(log.count(c.message), 2);  // once for the write, once for the read
            EXPECT_TRUE(log.contains(c.level, c.message));
        } else {
            EXPECT_TRUE(log.lines().empty());
        }
    }
}

TEST_F(SerializerTest, AMissingFileGivesADefaultSaveAndWarnsOnlyWhenAsked) {
    // The flag changes only the log: with false or true the outcome is Missing.
    SaveFileRead quiet = Serializer::BinaryDeserializeFromPath(file("none"), false);
    EXPECT_EQ(quiet.outcome, SaveFileRead::Outcome::Missing);
    EXPECT_EQ(quiet.data, GlobalSaveData{});
    EXPECT_TRUE(log.lines().empty());

    SaveFileRead loud = Serializer::BinaryDeserializeFromPath(file("none"), true);
    EXPECT_EQ(loud.outcome, SaveFileRead::Outcome::Missing);
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "File at path : \"" + file("none").string() + "\" does not exist."));
}

TEST_F(SerializerTest, AFileThatIsNotASaveIsReportedWithItsPath) {
    // The length is given because the first byte is zero; built from the bare literal, the string
    // would be empty.
    writeBytes(file("slot"), std::string("\x00\x01\x02", 3));
    SaveFileRead read = Serializer::BinaryDeserializeFromPath(file("slot"), true);
    EXPECT_EQ(read.outcome, SaveFileRead::Outcome::Unreadable);
    // rfind with position 0 can match only at the start, so this is a prefix check. The byte
    // offset and the reason after it are left open.
    EXPECT_EQ(read.error.rfind(file("slot").string() + ": not a readable save file: byte ", 0), 0u)
        << read.error;

    // A folder exists at this path, so the outcome is Unreadable and not Missing, with a message
    // of its own.
    fs::create_directory(file("folder"));
    read = Serializer::BinaryDeserializeFromPath(file("folder"), true);
    EXPECT_EQ(read.outcome, SaveFileRead::Outcome::Unreadable);
    EXPECT_EQ(read.error, "Cannot read " + file("folder").string() + ": not a regular file");
}

TEST_F(SerializerTest, FileNamesCannotLeaveTheDataFolder) {
    // The names hold a separator, are empty, or mean the folder itself or its parent. The
    // backslash is refused too, even where the platform allows it in a file name.
    for (const char* name : {"../save", "a/b", "", ".", "..", "a\\b"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(Serializer::PathAtPDP(name).ok());
        EXPECT_FALSE(
            Serializer::SerializeToPDP(OneContainer(), name, Serializer::SerializeType::Binary)
                .ok());
        // "." and ".." do exist as folders, but a refused name still counts as no file.
        EXPECT_FALSE(Serializer::FileExistsAtPDP(name));
    }
    // This is where "../save" would have landed had the name been joined to the folder unchecked.
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "save"));
}

TEST_F(SerializerTest, BinaryWritesCanKeepThePreviousFile) {
    GlobalSaveData first = OneContainer();
    GlobalSaveData second = OneContainer();
    // A different level makes the two records unequal, so a mix-up of the file and its backup
    // would show.
    second.levelId = 2;
    ASSERT_TRUE(Serializer::BinarySerializeToPath(first, file("slot")).ok());
    ASSERT_TRUE(Serializer::BinarySerializeToPath(second, file("slot"),
                                                  gridlock::Files::Backup::KeepPrevious)
                    .ok());
    EXPECT_EQ(savedData(file("slot")), second);
    EXPECT_EQ(savedData(file("slot.bak")), first);
}

TEST_F(SerializerTest, AnUnwritableRecordIsRefusedWithTheReason) {
    GlobalSaveData bad = OneContainer();
    // There is one container, so 0 is the only valid index and 3 points past the end.
    bad.saveObjects = std::vector<std::size_t>{3};
    gridlock::Result<void> written = Serializer::BinarySerializeToPath(bad, file("slot"));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().rfind("Cannot write " + file("slot").string() + ": ", 0), 0u)
        << written.error();
    // The refusal must also leave no empty or partial file behind.
    EXPECT_FALSE(fs::exists(file("slot")));
}

}  // namespace
}  // namespace Kestrel::savetest
