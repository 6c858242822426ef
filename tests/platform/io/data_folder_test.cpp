/*
 * Checks how DataFolder chooses a folder from an explicit path, XDG_DATA_HOME and HOME, and what
 * opening one creates, reports and leaves alone. The environment and the open folder are both
 * process-wide: the first is restored by a scoped helper, the second is closed by the tests that
 * open it. The permission test runs its attempt in a child process, which can give up root without
 * affecting the rest of the run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/io/data_folder.h"
#include "temp_folder.h"

namespace gridlock {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
namespace fs = std::filesystem;

// Sets or clears an environment variable for one test.
class ScopedEnv {
  public:
    // An empty optional removes the variable, while an empty string sets it to nothing; the cases
    // below need both.
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // The old value is copied before the change, because setenv may invalidate the pointer
        // that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Kept as a pointer, so the name must outlive this object; string literals do.
    const char* name_;
    // Empty when the variable did not exist, so the destructor removes it again instead of leaving
    // it set to "".
    std::optional<std::string> old_;
};

TEST(DataFolderLocate, ExplicitPathThenXdgThenHome) {
    struct Case {
        const char* label;
        // An empty path means none was given, and the search moves on to the environment.
        std::string explicitPath;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        std::string expected;  // empty: must fail
    } cases[] = {
        {"explicit wins", "/srv/game/../data", "/xdg", "/home/p", "/srv/data"},
        {"xdg", "", "/xdg", "/home/p", "/xdg/gridlock"},
        {"empty xdg falls back to home", "", "", "/home/p", "/home/p/.local/share/gridlock"},
        {"relative xdg is ignored", "", "rel/xdg", "/home/p", "/home/p/.local/share/gridlock"},
        {"home", "", std::nullopt, "/home/p", "/home/p/.local/share/gridlock"},
        {"nothing set", "", std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both guards live until the end of the loop body, so a case does not inherit the
        // environment of the one before.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        Result<fs::path> located = DataFolder::locate(c.explicitPath);
        if (c.expected.empty()) {
            ASSERT_FALSE(located.ok());
            EXPECT_THAT(located.error(), ::testing::HasSubstr("--data-dir"));
        } else {
            ASSERT_TRUE(located.ok()) << located.error();
            EXPECT_EQ(located.value(), fs::path(c.expected));
        }
    }
}

TEST(DataFolderLocate, RelativeExplicitPathBecomesAbsolute) {
    Result<fs::path> located = DataFolder::locate("some/data");
    ASSERT_TRUE(located.ok());
    // Resolved against the working folder: from /work it would give /work/some/data.
    EXPECT_EQ(located.value(), (fs::current_path() / "some/data").lexically_normal());
}

TEST(DataFolderOpen, CreatesMissingFoldersAndBecomesProcessWide) {
    TempFolder dir;
    // Clears whatever an earlier test in this process may have left open.
    DataFolder::close();
    Result<fs::path> opened = DataFolder::open((dir / "a/b/gridlock").string());
    ASSERT_TRUE(opened.ok()) << opened.error();
    EXPECT_TRUE(fs::is_directory(dir / "a/b/gridlock"));
    EXPECT_TRUE(DataFolder::isOpen());
    EXPECT_EQ(DataFolder::path(), dir / "a/b/gridlock");
    // Opening an existing folder keeps what is in it.
    writeBytes(dir / "a/b/gridlock/prefs.sqlite", "data");
    // Opening again without closing first is allowed.
    ASSERT_TRUE(DataFolder::open((dir / "a/b/gridlock").string()).ok());
    EXPECT_EQ(readBytes(dir / "a/b/gridlock/prefs.sqlite"), "data");
    DataFolder::close();
    EXPECT_FALSE(DataFolder::isOpen());
}

TEST(DataFolderOpen, FailureNamesThePathAndLeavesFilesAlone) {
    TempFolder dir;
    writeBytes(dir / "taken", "not a folder");
    DataFolder::close();

    Result<fs::path> notDirectory = DataFolder::open((dir / "taken").string());
    ASSERT_FALSE(notDirectory.ok());
    EXPECT_EQ(notDirectory.error(),
              "Data folder " + (dir / "taken").string() + " is not a directory");

    // The parent here is a plain file, so creating the folder fails and the system's own reason
    // must appear in the message.
    Result<fs::path> cannotCreate = DataFolder::open((dir / "taken/sub").string());
    ASSERT_FALSE(cannotCreate.ok());
    EXPECT_THAT(cannotCreate.error(),
                ::testing::StartsWith("Data folder " + (dir / "taken/sub").string()));
    EXPECT_THAT(cannotCreate.error(), ::testing::HasSubstr("Not a directory"));

    EXPECT_EQ(readBytes(dir / "taken"), "not a folder");
    EXPECT_FALSE(DataFolder::isOpen());
}

// Root may read and write anything, so the check runs in a child that gives up root first.
void dropRoot() {
    // Without root, the permission bits already apply to this process.
    if (::geteuid() != 0) return;
    // The group goes first, since a process that has given up its root user may no longer change
    // its group. Exit code 2 keeps this failure apart from the 3 that the test expects.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(2);
}

TEST(DataFolderOpenDeathTest, UnreadableFolderIsReportedAndLeftUntouched) {
    TempFolder dir;
    ::chmod(dir.path().c_str(), 0755);  // the child must be able to reach it
    fs::path locked = dir / "locked";
    fs::create_directory(locked);
    writeBytes(locked / "prefs.sqlite", "precious");
    ::chmod(locked.c_str(), 0500);  // readable, not writable

    // Run as root, the child becomes another user, to whom mode 0500 grants nothing, and its chmod
    // fails without effect. Run as an ordinary user, it still owns the folder and the chmod to 0
    // takes its own access away. Both routes end in "Permission denied" and exit code 3; an open
    // that succeeded would exit with 0.
    EXPECT_EXIT(
        {
            dropRoot();
            ::chmod(locked.c_str(), 0);  // as the owner, when not root
            Result<fs::path> opened = DataFolder::open(locked.string());
            std::fprintf(stderr, "%s\n", opened.ok() ? "opened" : opened.error().c_str());
            std::_Exit(opened.ok() ? 0 : 3);
        },
        ::testing::ExitedWithCode(3),
        "Data folder .*/locked is not readable and writable: Permission denied");

    ::chmod(locked.c_str(), 0700);
    EXPECT_EQ(readBytes(locked / "prefs.sqlite"), "precious");
    // Finding just the original file shows that the attempt left no file of its own behind.
    EXPECT_EQ(testing::folderNames(locked), std::vector<std::string>{"prefs.sqlite"});
}

}  // namespace
}  // namespace gridlock
