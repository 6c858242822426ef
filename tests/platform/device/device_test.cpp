/*
 * Checks how Device turns text and settings into a screen size, answers identity questions from
 * the settings, and hands URLs to an external opener. Settings and Screen are process-wide, so the
 * base fixture resets both around a test, while the test that opens a preference store closes it
 * itself. The URL fixture adds a temporary folder and puts a fake opener first on the PATH. What
 * the opener was given comes back through a file, which the tests wait for because the opener runs
 * as a separate process.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/device/device.h"
#include "platform/io/preference_store.h"
#include "platform/io/settings.h"

namespace gridlock {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Resets before the test as well as after it, so neither values left by another suite nor values
// set here can leak. Preferences is not covered: a test that opens a store has to close it.
class DeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Settings::resetToDefaults();
        Screen::reset();
    }
    void TearDown() override {
        Settings::resetToDefaults();
        Screen::reset();
    }
};

TEST_F(DeviceTest, ParsesScreenSizes) {
    // A width of 0 marks a row that must fail, and then the error text matters. "0x100" has the
    // right shape, so it gets the range message and not the format one. "99999999999x1" does not
    // fit in 32 bits and must also be reported as out of range, not wrapped to some acceptable
    // number.
    struct Case {
        const char* text;
        int width, height;  // 0: must fail
        const char* error = "";
    } cases[] = {
        {"720x1280", 720, 1280},
        {"1x16384", 1, 16384},
        {"2560x1440", 2560, 1440},
        {"0x100", 0, 0, "each side must be 1..16384"},
        {"100x16385", 0, 0, "each side must be 1..16384"},
        {"720", 0, 0, "expected WIDTHxHEIGHT"},
        {"720X1280", 0, 0, "expected WIDTHxHEIGHT"},
        {"x1280", 0, 0, "expected WIDTHxHEIGHT"},
        {"-720x1280", 0, 0, "expected WIDTHxHEIGHT"},
        {"+720x1280", 0, 0, "expected WIDTHxHEIGHT"},
        {"720x1280x3", 0, 0, "expected WIDTHxHEIGHT"},
        {" 720x1280", 0, 0, "expected WIDTHxHEIGHT"},
        {"100000x100000", 0, 0, "each side must be 1..16384"},
        {"99999999999x1", 0, 0, "each side must be 1..16384"},
        {"", 0, 0, "expected WIDTHxHEIGHT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Result<ScreenSize> parsed = Device::parseScreenSize(c.text);
        if (c.width == 0) {
            ASSERT_FALSE(parsed.ok());
            // The message quotes the input as given, so the empty text shows up as a pair of
            // quotes with nothing between them.
            EXPECT_THAT(parsed.error(), HasSubstr(std::string("Screen size \"") + c.text + "\": "));
            EXPECT_THAT(parsed.error(), HasSubstr(c.error));
        } else {
            ASSERT_TRUE(parsed.ok()) << parsed.error();
            EXPECT_EQ(parsed.value().width, c.width);
            EXPECT_EQ(parsed.value().height, c.height);
        }
    }
}

TEST_F(DeviceTest, AppliesScreenFromSettingsAndTheFlagWins) {
    Settings::set("screen.width", 1080);
    Settings::set("screen.height", 1920);
    Settings::set("screen.dpi", 420.f);
    ASSERT_TRUE(Device::applyScreen().ok());
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_EQ(Screen::dpi(), 420.f);

    // The settings still say 1080x1920 here, so 800x600 can come from nowhere but the argument.
    ASSERT_TRUE(Device::applyScreen("800x600").ok());
    EXPECT_EQ(Screen::width(), 800);
    EXPECT_EQ(Screen::height(), 600);

    Result<void> bad = Device::applyScreen("800 by 600");
    ASSERT_FALSE(bad.ok());
    EXPECT_THAT(bad.error(), HasSubstr("Screen size \"800 by 600\""));
    EXPECT_EQ(Screen::width(), 800);  // unchanged by the failure
}

TEST_F(DeviceTest, DesktopStandInsReadTheSettings) {
    EXPECT_EQ(Device::packageIdentifier(), "com.kestrel.gridlock");
    {
        // No serial set and no preference store to keep an installation identifier in.
        LogCapture log;
        // With nowhere to keep an identifier the result is an empty string plus an error in the
        // log, so callers must be ready for an empty serial.
        EXPECT_EQ(Device::serial(), "");
        EXPECT_TRUE(log.contains(LogLevel::Error,
                                 "[Device]: no preference store to keep the "
                                 "installation identifier in"));
    }
    EXPECT_TRUE(Device::installedPackages().empty());
    EXPECT_FALSE(Device::isPackageInstalled("com.kestrel.companion"));

    Settings::set("app.packageIdentifier", "com.example.other");
    Settings::set("device.serial", "SERIAL-42");
    Settings::set("device.installedPackages",
                  std::vector<std::string>{"com.kestrel.companion", "com.other"});
    EXPECT_EQ(Device::packageIdentifier(), "com.example.other");
    EXPECT_EQ(Device::serial(), "SERIAL-42");
    EXPECT_EQ(Device::installedPackages(),
              (std::vector<std::string>{"com.kestrel.companion", "com.other"}));
    EXPECT_TRUE(Device::isPackageInstalled("com.kestrel.companion"));
    // Names are compared whole: "com.kestrel" is a prefix of an installed package but is not
    // installed itself.
    EXPECT_FALSE(Device::isPackageInstalled("com.kestrel"));
}

TEST_F(DeviceTest, WithoutASerialTheInstallationIdentifierStandsInAndLasts) {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string
    // and not a literal.
    std::string pattern = (fs::temp_directory_path() / "gridlock-device-XXXXXX").string();
    const fs::path folder = ::mkdtemp(pattern.data());
    ASSERT_TRUE(Preferences::openInFolder(folder));
    const std::string made = Device::serial();
    // 32 lowercase hex digits, which is 128 bits. The first call to serial() makes the identifier
    // and stores it under kInstallationIdKey, as the next checks show.
    EXPECT_EQ(made.size(), 32u);
    EXPECT_EQ(made.find_first_not_of("0123456789abcdef"), std::string::npos) << made;
    EXPECT_EQ(Preferences::getString(Device::kInstallationIdKey), made);
    EXPECT_EQ(Device::serial(), made);  // asked again: the same

    // Across a restart it is read back, not made anew.
    Preferences::close();
    ASSERT_TRUE(Preferences::openInFolder(folder));
    EXPECT_EQ(Device::serial(), made);
    // A serial in the settings wins, and leaves the identifier alone.
    Settings::set("device.serial", "R58M123");
    EXPECT_EQ(Device::serial(), "R58M123");
    EXPECT_EQ(Device::installationIdentifier(), made);

    // Another installation gets another identifier.
    Preferences::removeAll();
    // Emptying the store drops the saved identifier, which makes this folder look like a fresh
    // installation, and the next request makes a new one.
    EXPECT_NE(Device::installationIdentifier(), made);
    // Close before deleting the folder the store lives in. DesktopStandInsReadTheSettings also
    // counts on no store being open.
    Preferences::close();
    fs::remove_all(folder);
}

// The opener is a fake xdg-open first on the PATH: a script that writes its arguments, one
// per line, to a file. It also gives the file URL tests a real page and other files.
class UrlOpenerTest : public DeviceTest {
  protected:
    void SetUp() override {
        // This override replaces the base version, so the reset of Settings and Screen happens
        // only if it is called here.
        DeviceTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "gridlock-device-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
        output_ = dir_ / "arguments.txt";
        fs::path script = dir_ / "xdg-open";
        // The script writes the argument count first, then the arguments. It fills a ".partial"
        // file and renames it, so whoever sees arguments.txt appear finds it complete and not half
        // written.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << output_.string()
                              << ".partial\"\nmv \"" << output_.string() << ".partial\" \""
                              << output_.string() << "\"\n";
        // A new file has no execute permission, and a PATH search would pass over the script
        // without it.
        fs::permissions(script, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        oldPath_ = path ? path : "";
        ::setenv("PATH", (dir_.string() + ":" + oldPath_).c_str(), 1);
        // The space in the folder name makes the file URL need percent-encoding.
        fs::create_directories(dir_ / "my pages");
        std::ofstream(dir_ / "my pages" / "privacy.html") << "<p>privacy</p>";
        // These two files exist, so refusing them cannot be put down to a missing file.
        std::ofstream(dir_ / "run.sh") << "#!/bin/sh\n";
        std::ofstream(dir_ / "page.desktop") << "[Desktop Entry]\n";
    }
    void TearDown() override {
        ::setenv("PATH", oldPath_.c_str(), 1);
        fs::remove_all(dir_);
        DeviceTest::TearDown();
    }

    // The opener runs on its own; wait (up to ten seconds) for what it wrote.
    std::string openerOutput() {
        // 1000 rounds of 10 ms make the ten seconds. If the file still is not there, the stream
        // fails to open and the result is an empty string, so the caller's comparison fails
        // instead of hanging.
        for (int i = 0; i < 1000 && !fs::exists(output_); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(output_);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
    fs::path output_;
    std::string oldPath_;
};

TEST_F(UrlOpenerTest, RefusesUrlsOtherThanWebMailAndLocalPages) {
    const std::string folder = "file://" + dir_.string();
    // The page itself is acceptable, so the rows around it isolate one flaw at a time: a ".."
    // step, a raw space, an encoded zero byte, a query, or a folder name standing where the host
    // belongs. "-h" and "--help" would be taken as options by the opener.
    const std::string refused[] = {"file:///etc/passwd",
                                   folder + "/run.sh",
                                   folder + "/page.desktop",
                                   folder + "/missing.html",
                                   folder + "/my%20pages/../my%20pages/privacy.html",
                                   folder + "/my pages/privacy.html",
                                   folder + "/my%20pages/privacy.html%00.sh",
                                   folder + "/my%20pages/privacy.html?x=1",
                                   "file://my%20pages/privacy.html",
                                   "file://",
                                   "javascript:alert(1)",
                                   "ftp://host/x",
                                   "-h",
                                   "--help",
                                   "http://a b",
                                   "https://x/\n",
                                   "mailto:",
                                   "",
                                   "intent://scan#Intent;end",
                                   "xdg-open"};
    for (const std::string& url : refused) {
        SCOPED_TRACE(url);
        LogCapture log;
        EXPECT_FALSE(Device::openUrl(url));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_THAT(log.lines()[0].message, HasSubstr("[Device]: refused to open"));
        // One of the URLs ends in a newline. It must not reach the log raw, or one refusal would
        // look like two entries.
        EXPECT_EQ(log.lines()[0].message.find('\n'), std::string::npos);
    }
    // Looks for the file directly, since openerOutput() would wait the full ten seconds for one
    // that must not come.
    EXPECT_FALSE(fs::exists(output_)) << "nothing reached the opener";
}

TEST_F(UrlOpenerTest, PassesTheUrlAsOneArgumentWithoutAShell) {
    // Packed with shell syntax: substitution, backticks, quotes, a pipe and a semicolon. If a
    // shell parsed it, the touch command would leave a file named "pwned" in the working folder.
    const std::string url = "https://example.com/a?q=$(touch${IFS}pwned);x=`id`&y='\"|*";
    ASSERT_TRUE(Device::openUrl(url));
    // The leading 1 is the argument count, which shows that the URL was not split.
    EXPECT_EQ(openerOutput(), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists("pwned"));
}

TEST_F(UrlOpenerTest, AcceptsMailtoAndUppercaseSchemes) {
    // The scheme is matched without regard to case, yet the opener receives the URL as it was
    // written.
    ASSERT_TRUE(Device::openUrl("MAILTO:help@example.com?subject=Gridlock"));
    EXPECT_EQ(openerOutput(), "1\nMAILTO:help@example.com?subject=Gridlock\n");
}

TEST_F(UrlOpenerTest, OpensALocalPageByItsFileUrl) {
    const std::string url = Device::fileUrl(dir_ / "my pages" / "privacy.html");
    // The temporary folder's path is pasted in unescaped, so this expects it to hold no character
    // that needs encoding.
    EXPECT_EQ(url, "file://" + dir_.string() + "/my%20pages/privacy.html");
    ASSERT_TRUE(Device::openUrl(url));
    EXPECT_EQ(openerOutput(), "1\n" + url + "\n");
}

}  // namespace
}  // namespace gridlock
