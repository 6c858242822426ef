/*
 * Exercises a key-value store kept in a SQLite file, both as PreferenceStore objects and through
 * the process-wide Preferences. Values are written with typed setters and read back through the
 * same store, or from the file after a close, a kill or a set of competing processes. Other tests
 * hand open a file that is not a preference store and check the error text and the bytes left on
 * disk. The process-wide tests call Preferences::close() first, because that state outlives a
 * single test, and go through folders of their own so nothing is shared on disk.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <functional>
#include <limits>
#include <vector>

#include "platform/core/log.h"
#include "platform/io/preference_store.h"
#include "temp_folder.h"

namespace gridlock {
namespace {

using ::testing::HasSubstr;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
namespace fs = std::filesystem;

// GoogleTest builds a new fixture object for each test, so every test starts with an empty folder
// and a path where no store exists yet.
class PreferenceStoreTest : public ::testing::Test {
  protected:
    // Records a failed open with its error text and returns null. An ASSERT cannot be used in a
    // function that returns a value, so callers check the pointer themselves before using it.
    std::unique_ptr<PreferenceStore> openStore() {
        auto opened = PreferenceStore::open(file_);
        EXPECT_TRUE(opened.ok()) << opened.error();
        return opened ? std::move(opened).value() : nullptr;
    }

    TempFolder dir_;
    // Initialised from dir_, so it has to stay declared after it. Stores are locals of the test
    // bodies and are therefore closed before dir_ deletes the folder.
    fs::path file_ = dir_ / "prefs.sqlite";
};

TEST_F(PreferenceStoreTest, ValuesOfEachTypeSurviveReopening) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    {
        // The inner scope destroys this store at its end, so the second openStore() has to read
        // the values from the file and not from memory.
        auto store = openStore();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->setInt("coins", 1250));
        EXPECT_TRUE(store->setInt("min", std::numeric_limits<int>::min()));
        // 0.1 has no exact binary form, and the later check uses exact equality, so the very same
        // float must come back.
        EXPECT_TRUE(store->setFloat("volume", 0.1f));
        // Rounds to the smallest positive float, a subnormal of about 1.4e-45. Any loss of
        // precision on the way to disk and back would turn it into zero.
        EXPECT_TRUE(store->setFloat("tiny", 1e-45f));
        EXPECT_TRUE(store->setFloat("nan", nan));
        EXPECT_TRUE(store->setString("name", "Zoë \"driver\""));
        // The length 3 is passed explicitly, since building the string from the literal alone
        // would stop at the embedded zero and store just "a".
        EXPECT_TRUE(store->setString("zero", std::string("a\0b", 3)));
        EXPECT_TRUE(store->setString("empty", ""));
        // The next line writes the same key with another type. The string must replace the
        // integer, not sit beside it, which the two "replaced" checks at the end of the test
        // confirm.
        EXPECT_TRUE(store->setInt("replaced", 1));
        EXPECT_TRUE(store->setString("replaced", "now a string"));
    }
    auto store = openStore();
    ASSERT_TRUE(store);
    // The defaults in these reads differ from the stored values, so a lost entry cannot pass by
    // returning its default.
    EXPECT_EQ(store->getInt("coins", -1), 1250);
    EXPECT_EQ(store->getInt("min", -1), std::numeric_limits<int>::min());
    EXPECT_EQ(store->getFloat("volume", -1.f), 0.1f);
    EXPECT_EQ(store->getFloat("tiny", -1.f), 1e-45f);
    // NaN compares unequal to itself, so equality cannot be used here. The default 0 is not NaN,
    // which means a missing entry would fail.
    EXPECT_TRUE(std::isnan(store->getFloat("nan", 0.f)));
    EXPECT_EQ(store->getString("name", "?"), "Zoë \"driver\"");
    EXPECT_EQ(store->getString("zero", "?"), std::string("a\0b", 3));
    EXPECT_EQ(store->getString("empty", "?"), "");
    EXPECT_EQ(store->getString("replaced", "?"), "now a string");
    EXPECT_EQ(store->getInt("replaced", -7), -7);
}

TEST_F(PreferenceStoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
    auto store = openStore();
    ASSERT_TRUE(store);
    store->setInt("i", 5);
    store->setFloat("f", 2.5f);
    store->setString("s", "12");
    EXPECT_EQ(store->getInt("missing", 42), 42);
    // No conversion between types takes place: the stored integer 5 could become 5.0, yet the
    // caller gets its default 9.5.
    EXPECT_EQ(store->getFloat("i", 9.5f), 9.5f);
    EXPECT_EQ(store->getString("i", "d"), "d");
    EXPECT_EQ(store->getInt("f", 3), 3);
    // The text "12" would parse as a number, but a string entry still counts as the wrong type and
    // 3 is returned.
    EXPECT_EQ(store->getInt("s", 3), 3);
    EXPECT_EQ(store->getFloat("s", 1.5f), 1.5f);
}

TEST_F(PreferenceStoreTest, HasRemoveAndRemoveAll) {
    auto store = openStore();
    ASSERT_TRUE(store);
    store->setInt("a", 1);
    store->setString("b", "x");
    EXPECT_TRUE(store->has("a"));
    EXPECT_FALSE(store->has("c"));
    EXPECT_TRUE(store->remove("a"));
    EXPECT_FALSE(store->has("a"));
    EXPECT_TRUE(store->remove("a"));  // removing a missing key is not an error
    EXPECT_TRUE(store->has("b"));
    EXPECT_TRUE(store->removeAll());
    EXPECT_FALSE(store->has("b"));
    // Clearing everything must leave the open store usable, so a new value is written and read
    // without reopening.
    store->setInt("after", 2);
    EXPECT_EQ(store->getInt("after"), 2);
}

TEST_F(PreferenceStoreTest, KeysAreDataNotSql) {
    auto store = openStore();
    ASSERT_TRUE(store);
    // Pasted into SQL text, the quote would end the string literal and the rest would run as a
    // statement that drops the table. The value written under it tries the same with a condition.
    const std::string sneaky = "x'; DROP TABLE preferences; --";
    store->setInt("safe", 1);
    EXPECT_TRUE(store->setString(sneaky, "') OR 1=1 --"));
    EXPECT_EQ(store->getString(sneaky), "') OR 1=1 --");
    // True here would mean the key had been cut at its quote, leaving "x". The read of "safe"
    // after it shows the table and its other row are still there.
    EXPECT_FALSE(store->has("x"));
    EXPECT_EQ(store->getInt("safe"), 1);
}

TEST_F(PreferenceStoreTest, CommittedValuesSurviveAKilledProcess) {
    { ASSERT_TRUE(openStore()); }
    // The store was opened and closed before this point, so the file exists and no SQLite
    // connection is carried across the fork, which SQLite does not allow. The child opens its own.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto opened = PreferenceStore::open(file_);
        // _Exit ends the child without running destructors, exit handlers or the rest of the test
        // program, which must continue in the parent alone.
        if (!opened) std::_Exit(1);
        opened.value()->setInt("level", 17);
        // SIGKILL cannot be caught, so the store is never closed and nothing gets a last chance to
        // flush. Both values therefore have to be committed by the time their set calls return.
        opened.value()->setString("last", "written just before the kill");
        ::raise(SIGKILL);
        // Reached just if raising the signal fails. The child then exits normally and the signal
        // check in the parent fails.
        std::_Exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    auto store = openStore();
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getInt("level"), 17);
    EXPECT_EQ(store->getString("last"), "written just before the kill");
}

// A database with enough rows to span several pages, closed cleanly.
void writeValidStore(const fs::path& file) {
    // The store is a local, so it closes when this function returns and callers can read the
    // finished file. The 400 values of 100 bytes come to 40000 bytes before keys and overhead, far
    // past the first 4096 bytes that the damage cases leave intact.
    auto opened = PreferenceStore::open(file);
    ASSERT_TRUE(opened.ok()) << opened.error();
    for (int i = 0; i < 400; ++i)
        opened.value()->setString("key" + std::to_string(i), std::string(100, 'v'));
}

// Makes a well-formed SQLite file whose single table belongs to something else, so a check of the
// file format alone would accept it. The database is closed before the bytes are read.
std::string foreignDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE scores (name TEXT, points INTEGER)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return readBytes(file);
}

TEST_F(PreferenceStoreTest, BadFilesAreReportedAndLeftExactlyAsTheyWere) {
    struct Case {
        const char* label;
        std::function<void(const fs::path&)> make;
        const char* problem;
    } cases[] = {
        {"text file",
         [](const fs::path& f) { writeBytes(f, "{\"coins\": 10}\nthis is not a database\n"); },
         "file is not a database"},
        {"a few stray bytes", [](const fs::path& f) { writeBytes(f, "xyz"); },
         "file is not a database"},
        {"damaged pages",
         [](const fs::path& f) {
             writeValidStore(f);
             // From offset 4096 on, every seventh byte is overwritten with the low eight bits of i
             // * 31. At 4096 that is 126976, giving 0, and at 4103 it is 127193, giving 217. The
             // header stays intact, so the file still looks like a database and the fault shows up
             // in its contents.
             std::string bytes = readBytes(f);
             // Keep the header page, scramble the b-tree pages after it.
             for (std::size_t i = 4096; i < bytes.size(); i += 7)
                 bytes[i] = static_cast<char>(i * 31);
             writeBytes(f, bytes);
         },
         "damaged or not a database"},
        {"another program's database", [](const fs::path& f) { foreignDatabase(f); },
         "not a preference store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A folder per case, so the final listing shows just what this case left behind.
        TempFolder dir;
        fs::path file = dir / "prefs.sqlite";
        c.make(file);
        const std::string before = readBytes(file);
        // SQLite takes a zero-length file for a new database, so a case that wrote nothing would
        // not test a bad file at all.
        ASSERT_FALSE(before.empty());

        auto opened = PreferenceStore::open(file);
        ASSERT_FALSE(opened.ok());
        EXPECT_THAT(opened.error(), HasSubstr("Preference store " + file.string() + ": "));
        EXPECT_THAT(opened.error(), HasSubstr(c.problem));
        EXPECT_EQ(readBytes(file), before);
        // A single name means the refused open left no journal beside the file and did not rename
        // it.
        EXPECT_EQ(testing::folderNames(dir.path()), std::vector<std::string>{"prefs.sqlite"});
    }
}

TEST_F(PreferenceStoreTest, ProcessWideStoreLogsAndGivesDefaultsUntilOpened) {
    // The store is shared by the whole process, so an earlier test may have left it open.
    Preferences::close();
    LogCapture log;
    EXPECT_EQ(Preferences::getInt("coins", 7), 7);
    EXPECT_EQ(Preferences::getString("name", "none"), "none");
    // Without an open store, a setter reports failure through its result while the getters above
    // fall back to their defaults.
    EXPECT_FALSE(Preferences::setInt("coins", 9));
    EXPECT_FALSE(Preferences::has("coins"));
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "[Preferences]: getInt(\"coins\") called before the preference store "
                             "was opened"));
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "[Preferences]: setInt(\"coins\") called before the preference store "
                             "was opened"));

    ASSERT_TRUE(Preferences::openInFolder(dir_.path()).ok());
    EXPECT_TRUE(Preferences::setInt("coins", 9));
    EXPECT_TRUE(Preferences::setFloat("volume", 0.75f));
    EXPECT_EQ(Preferences::getInt("coins", 7), 9);
    EXPECT_EQ(Preferences::getFloat("volume"), 0.75f);
    EXPECT_TRUE(Preferences::remove("coins"));
    EXPECT_FALSE(Preferences::has("coins"));
    Preferences::close();
    EXPECT_TRUE(fs::exists(dir_ / PreferenceStore::kFileName));

    // A failed open leaves the store closed.
    fs::create_directory(dir_ / "folder.sqlite");
    // A directory sits where the database file should be, so the open must fail. The store was
    // closed above, so isOpen() here reflects this attempt alone.
    EXPECT_FALSE(Preferences::open(dir_ / "folder.sqlite").ok());
    EXPECT_FALSE(Preferences::isOpen());
}

// A store file the game cannot read never stops it: the file is kept whole under a new name,
// the error is logged, and the game goes on with fresh preferences.
TEST_F(PreferenceStoreTest, ProcessWideStoreMovesAnUnreadableFileAsideAndStartsFresh) {
    struct Case {
        const char* label;
        std::function<void(const fs::path&)> make;
        const char* problem;
    } cases[] = {
        {"a text file", [](const fs::path& f) { writeBytes(f, "volume=0.5\nnot a database\n"); },
         "file is not a database"},
        {"damaged pages",
         [](const fs::path& f) {
             writeValidStore(f);
             std::string bytes = readBytes(f);
             // Leaves the first 4096 bytes alone, so the file passes as a database until its later
             // pages are read.
             for (std::size_t i = 4096; i < bytes.size(); i += 7)
                 bytes[i] = static_cast<char>(i * 31);
             writeBytes(f, bytes);
         },
         "damaged or not a database"},
        {"another program's database", [](const fs::path& f) { foreignDatabase(f); },
         "not a preference store"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Preferences::close();
        TempFolder dir;
        // openInFolder() is given just the folder, so the bad file has to carry the name it will
        // look for.
        const fs::path file = dir / PreferenceStore::kFileName;
        c.make(file);
        const std::string before = readBytes(file);

        // Created anew for each case, after the file is prepared, so the line searched for below
        // comes from this case's open.
        LogCapture log;
        Result<void> opened = Preferences::openInFolder(dir.path());
        ASSERT_TRUE(opened.ok()) << opened.error();
        EXPECT_EQ(Preferences::getInt("coins", 7), 7) << "fresh preferences";
        EXPECT_TRUE(Preferences::setInt("coins", 9));
        EXPECT_EQ(Preferences::getInt("coins"), 9);

        // The text after "unreadable-" is not fixed here, so the moved file is found by its
        // prefix. Exactly one must exist.
        std::vector<std::string> aside;
        for (const std::string& name : testing::folderNames(dir.path()))
            if (name.starts_with("prefs.sqlite.unreadable-")) aside.push_back(name);
        ASSERT_EQ(aside.size(), 1u);
        // Compared inside EXPECT_TRUE so that a mismatch does not print two whole binary files.
        EXPECT_TRUE(readBytes(dir / aside[0]) == before);

        // The message is checked in parts because its middle varies: the start names the original
        // path, the problem appears somewhere inside, and the end names the new path. All of them
        // must hold on one error line.
        bool logged = false;
        for (const LogLine& line : log.lines())
            logged |= line.level == LogLevel::Error &&
                      line.message.starts_with("[Preferences]: Preference store " + file.string() +
                                               ": ") &&
                      line.message.find(c.problem) != std::string::npos &&
                      line.message.ends_with("; it is kept as " + (dir / aside[0]).string() +
                                             " and fresh preferences start");
        EXPECT_TRUE(logged);
        // Closes the store before dir goes out of scope and deletes the folder around it.
        Preferences::close();
    }
}

// Processes started together on a new file: each one opens it, and their values all land.
TEST_F(PreferenceStoreTest, ProcessesOpeningANewFileAtOnceAllSucceed) {
    constexpr int kRounds = 10;
    constexpr int kProcesses = 6;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        // A new file per round, because the contest is over creating the store and that happens
        // once per file.
        const fs::path file = dir_ / ("race" + std::to_string(round) + ".sqlite");
        // A pipe used as a starting gate. Nothing is written to it: children block in read until
        // every write end is closed, which is why each child first closes its own copy. When the
        // parent closes the last one, all of them see end of file and go on together.
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        std::vector<pid_t> children;
        for (int i = 0; i < kProcesses; ++i) {
            pid_t child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(gate[1]);
                char byte;
                (void)::read(gate[0], &byte, 1);  // returns when the parent closes the gate
                auto opened = PreferenceStore::open(file);
                if (!opened) {
                    // _Exit flushes no stdio buffers, but stderr is not fully buffered, so the
                    // message still gets out.
                    std::fprintf(stderr, "%s\n", opened.error().c_str());
                    std::_Exit(1);
                }
                // The exit status tells the parent what happened: 0 for success, 1 for a failed
                // open, 2 for a failed write.
                std::_Exit(opened.value()->setInt("p" + std::to_string(i), i) ? 0 : 2);
            }
            children.push_back(child);
        }
        ::close(gate[0]);
        ::close(gate[1]);
        // Waiting for every child also guarantees that their writes are finished before the file
        // is opened for checking.
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        // Each child wrote its own key, p0 to p5, with its number as the value. The default -1
        // matches none of them, so a lost write is noticed.
        auto opened = PreferenceStore::open(file);
        ASSERT_TRUE(opened.ok()) << opened.error();
        for (int i = 0; i < kProcesses; ++i)
            EXPECT_EQ(opened.value()->getInt("p" + std::to_string(i), -1), i);
    }
}

}  // namespace
}  // namespace gridlock
