/*
 * Checks the file helpers against real files in a temporary folder: reading with a size limit,
 * atomic writing with an optional backup, moving a file aside, keeping a copy, and clearing
 * temporaries left by dead writers. Writing goes through a temporary file beside the target that
 * is then renamed, so many tests list the whole folder to show that nothing extra stays. Failures
 * are compared by message, because the path and the reason are part of what callers get.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/io/files.h"
#include "temp_folder.h"

namespace gridlock {
namespace {

using testing::folderNames;
using ::testing::HasSubstr;
using testing::readBytes;
using ::testing::StartsWith;
using testing::TempFolder;
using testing::writeBytes;

TEST(FilesRead, ReadsWholeFileIncludingZeroBytes) {
    TempFolder dir;
    // The explicit length matters: without it the string would end at the zero byte, after one
    // character.
    std::string bytes("a\0b\nc", 5);
    writeBytes(dir / "f", bytes);
    Result<std::string> read = Files::readAll(dir / "f");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value(), bytes);
}

TEST(FilesRead, FailuresNameTheFileAndTheReason) {
    TempFolder dir;
    // Eleven and ten bytes sit on either side of the limit of 10 used below, which shows that the
    // limit itself is still allowed.
    writeBytes(dir / "big", std::string(11, 'x'));
    writeBytes(dir / "exact", std::string(10, 'x'));
    std::filesystem::create_directory(dir / "folder");
    // Opening a pipe for reading normally blocks until someone opens it for writing, so a careless
    // open would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Case {
        std::string name;
        const char* reason;  // empty: must succeed
    } cases[] = {
        {"missing", "No such file or directory"},
        {"folder", "not a regular file"},
        {"pipe", "not a regular file"},  // and the open must not wait for a writer
        {"big", "it is 11 bytes, over the limit of 10 bytes"},
        {"exact", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result<std::string> read = Files::readAll(dir / c.name, 10);
        if (*c.reason == '\0') {
            EXPECT_TRUE(read.ok()) << read.error();
            continue;
        }
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error(), "Cannot read " + (dir / c.name).string() + ": " + c.reason);
    }
}

TEST(FilesWrite, CreatesAndReplacesLeavingNoTemporaryFiles) {
    TempFolder dir;
    ASSERT_TRUE(Files::writeAtomic(dir / "save.json", "first").ok());
    ASSERT_TRUE(Files::writeAtomic(dir / "save.json", "second, longer").ok());
    EXPECT_EQ(readBytes(dir / "save.json"), "second, longer");
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"save.json"});
}

TEST(FilesWrite, KeepsThePreviousFileAsBackupWhenAsked) {
    TempFolder dir;
    ASSERT_TRUE(Files::writeAtomic(dir / "save.json", "one", Files::Backup::KeepPrevious).ok());
    // No previous file: nothing to back up.
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"save.json"});
    ASSERT_TRUE(Files::writeAtomic(dir / "save.json", "two", Files::Backup::KeepPrevious).ok());
    // Just one generation is kept: this write turns "two" into the backup and "one" is gone.
    ASSERT_TRUE(Files::writeAtomic(dir / "save.json", "three", Files::Backup::KeepPrevious).ok());
    EXPECT_EQ(readBytes(dir / "save.json"), "three");
    EXPECT_EQ(readBytes(dir / "save.json.bak"), "two");
    ASSERT_TRUE(Files::writeAtomic(dir / "save.json", "four").ok());
    EXPECT_EQ(readBytes(dir / "save.json.bak"), "two");  // a plain write leaves the backup alone
}

TEST(FilesWrite, FailureLeavesTheTargetAndFolderAsTheyWere) {
    TempFolder dir;
    // A folder in the target's place: the rename must fail and clean up its temporary file.
    std::filesystem::create_directory(dir / "save.json");
    // Content inside the folder makes it possible to tell that the folder was left alone and not
    // emptied or replaced.
    writeBytes(dir / "save.json" / "inside", "keep");
    Result<void> written = Files::writeAtomic(dir / "save.json", "new");
    ASSERT_FALSE(written.ok());
    EXPECT_THAT(written.error(), StartsWith("Cannot write " + (dir / "save.json").string() + ": "));
    EXPECT_EQ(folderNames(dir.path()), std::vector<std::string>{"save.json"});
    EXPECT_EQ(readBytes(dir / "save.json" / "inside"), "keep");

    // This fails one stage earlier than the case above: the temporary file is made in the target's
    // own folder, which does not exist.
    Result<void> noFolder = Files::writeAtomic(dir / "absent" / "save.json", "new");
    ASSERT_FALSE(noFolder.ok());
    EXPECT_THAT(noFolder.error(), HasSubstr("cannot create a temporary file: No such file"));
}

TEST(FilesMoveAside, FindsAFreeNameAndNeverReplacesOne) {
    TempFolder dir;
    std::vector<std::filesystem::path> moved;
    for (const char* content : {"first", "second", "third"}) {
        // Written anew in each round, because the previous move took the file away.
        writeBytes(dir / "prefs.sqlite", content);
        Result<std::filesystem::path> aside = Files::moveAside(dir / "prefs.sqlite", "broken");
        ASSERT_TRUE(aside.ok()) << aside.error();
        EXPECT_THAT(aside.value().filename().string(), StartsWith("prefs.sqlite.broken-"));
        // The file stays in its own folder, under a name made of the old name, the tag and a
        // suffix.
        EXPECT_EQ(aside.value().parent_path(), dir.path());
        moved.push_back(aside.value());
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "prefs.sqlite"));
    // Within one second the names collide; each one must still keep its own content.
    EXPECT_EQ(readBytes(moved[0]), "first");
    EXPECT_EQ(readBytes(moved[1]), "second");
    EXPECT_EQ(readBytes(moved[2]), "third");
    EXPECT_EQ(folderNames(dir.path()).size(), 3u);
}

TEST(FilesMoveAside, RefusesMissingFilesAndUnsafeTags) {
    TempFolder dir;
    Result<std::filesystem::path> missing = Files::moveAside(dir / "nothing");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(),
              "Cannot move " + (dir / "nothing").string() + " aside: No such file or directory");

    writeBytes(dir / "f", "x");
    // The tag becomes part of a file name. A slash could carry the file into another folder, as
    // "../up" would, and empty or dotted tags are refused as well.
    for (const char* tag : {"", "../up", "a/b", "dot.ted"}) {
        Result<std::filesystem::path> bad = Files::moveAside(dir / "f", tag);
        EXPECT_FALSE(bad.ok()) << tag;
    }
    EXPECT_EQ(readBytes(dir / "f"), "x");
}

// What a write killed half-way leaves: its temporary files go, a live writer's stays, and
// nothing else in the folder is touched.
TEST(FilesLeftoverTemporaries, RemovesOnlyDeadWritersTemporaries) {
    TempFolder dir;
    // Near misses of the pattern ".save.tmp-" plus six characters: suffixes of three and seven
    // characters, another file's temporary, and a name with something in front of the dot.
    const std::vector<std::string> others = {"save",
                                             "save.bak",
                                             ".save.tmp-abc",
                                             ".save.tmp-abcdefg",
                                             ".prefs.tmp-abcdef",
                                             "x.save.tmp-abcdef"};
    for (const std::string& name : others)
        writeBytes(dir / name, "keep");
    writeBytes(dir / ".save.tmp-Ab12Cd", "half a save");
    writeBytes(dir / ".save.tmp-zz99zz", "another");
    // "folder" has six letters, so the name does match; it stays because it is a directory.
    std::filesystem::create_directory(dir / ".save.tmp-folder");

    // A writer still at work holds the lock on its file.
    writeBytes(dir / ".save.tmp-living", "being written");
    // A read-only descriptor is enough for flock. The lock belongs to this open file and not to
    // the process, so it also counts against another open made by the cleaner within the same
    // process.
    int living = ::open((dir / ".save.tmp-living").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(living, 0);
    ASSERT_EQ(::flock(living, LOCK_EX), 0);

    Result<int> removed = Files::removeLeftoverTemporaries(dir / "save");
    ASSERT_TRUE(removed.ok()) << removed.error();
    // The two six-character files, Ab12Cd and zz99zz. "living" also has six letters, so its lock
    // is what spares it.
    EXPECT_EQ(removed.value(), 2);
    std::vector<std::string> expected = others;
    expected.push_back(".save.tmp-folder");
    expected.push_back(".save.tmp-living");
    // Both lists are compared in order, so the expected names are sorted to match the order
    // folderNames gives.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folderNames(dir.path()), expected);

    ::close(living);
    // Closing the descriptor released the lock, so the same file now counts as a dead writer's and
    // is the one removed.
    removed = Files::removeLeftoverTemporaries(dir / "save");
    ASSERT_TRUE(removed.ok()) << removed.error();
    EXPECT_EQ(removed.value(), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / ".save.tmp-living"));
}

TEST(FilesLeftoverTemporaries, AWriteLeavesNoneAndTheCleanerLeavesTheFile) {
    TempFolder dir;
    // The first write has nothing to back up and the second leaves save.bak, so both the file and
    // its backup are there when the cleaner runs.
    ASSERT_TRUE(Files::writeAtomic(dir / "save", "content", Files::Backup::KeepPrevious).ok());
    ASSERT_TRUE(Files::writeAtomic(dir / "save", "content 2", Files::Backup::KeepPrevious).ok());
    Result<int> removed = Files::removeLeftoverTemporaries(dir / "save");
    ASSERT_TRUE(removed.ok()) << removed.error();
    EXPECT_EQ(removed.value(), 0);
    EXPECT_EQ(folderNames(dir.path()), (std::vector<std::string>{"save", "save.bak"}));

    // A missing folder is reported as an error, not as zero files removed.
    Result<int> noFolder = Files::removeLeftoverTemporaries(dir / "absent" / "save");
    ASSERT_FALSE(noFolder.ok());
    EXPECT_THAT(noFolder.error(), HasSubstr("No such file or directory"));
}

TEST(FilesKeepCopy, WritesTheBytesUnderAFreeNameAndNeverReplacesOne) {
    TempFolder dir;
    writeBytes(dir / "save", "the file now");
    std::vector<std::filesystem::path> kept;
    // The bytes come from the caller and differ from what the file holds, as when it changed after
    // being read. The first content has a zero byte inside, and its 13 bytes (7 + 1 + 5) must all
    // arrive.
    for (std::string content : {std::string("as read\0first", 13), std::string("second")}) {
        Result<std::filesystem::path> copy = Files::keepCopy(dir / "save", content, "original");
        ASSERT_TRUE(copy.ok()) << copy.error();
        EXPECT_THAT(copy.value().filename().string(), StartsWith("save.original-"));
        EXPECT_EQ(readBytes(copy.value()), content);
        kept.push_back(copy.value());
    }
    EXPECT_NE(kept[0], kept[1]);
    EXPECT_EQ(readBytes(dir / "save"), "the file now");
    // The file itself and its two copies.
    EXPECT_EQ(folderNames(dir.path()).size(), 3u);  // no temporary file left

    // The tag is checked here too, so a slash is refused as in moveAside.
    EXPECT_FALSE(Files::keepCopy(dir / "save", "x", "a/b").ok());
    Result<std::filesystem::path> noFolder = Files::keepCopy(dir / "absent" / "save", "x", "kept");
    ASSERT_FALSE(noFolder.ok());
    EXPECT_THAT(noFolder.error(), HasSubstr("cannot create a temporary file"));
}

}  // namespace
}  // namespace gridlock
