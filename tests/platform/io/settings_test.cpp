/*
 * Checks the process-wide settings: typed lookups by dotted key, a JSON file laid over built-in
 * defaults, and values set from code. The values are static, so the fixture returns them to the
 * defaults around each test. Tests that load a file first write their JSON into a temporary
 * folder, then compare lookups, log lines or the error text. Bad files are reported as results the
 * caller can handle, while the death tests at the end treat a wrong key or type in code as a
 * programming error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/io/settings.h"
#include "temp_folder.h"

namespace gridlock {
namespace {

using ::testing::HasSubstr;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;
using Strings = std::vector<std::string>;

class SettingsTest : public ::testing::Test {
  protected:
    // Resetting before a test makes it independent of what ran earlier, and resetting afterwards
    // keeps its values from reaching tests in other fixtures that read the same settings.
    void SetUp() override { Settings::resetToDefaults(); }
    void TearDown() override { Settings::resetToDefaults(); }

    // Every call writes the same path and replaces the previous contents, so a test that loads
    // twice reuses one file name.
    std::filesystem::path settingsFile(const std::string& json) {
        std::filesystem::path file = dir_ / "settings.json";
        writeBytes(file, json);
        return file;
    }

    TempFolder dir_;
};

TEST_F(SettingsTest, DefaultsForTheInitialKeys) {
    EXPECT_EQ(Settings::getString("app.packageIdentifier"), "com.kestrel.gridlock");
    EXPECT_EQ(Settings::getString("network.reachability"), "auto");
    EXPECT_EQ(Settings::getInt("network.timeoutSeconds"), 10);
    EXPECT_EQ(Settings::getInt("network.maxResponseBytes"), 1048576);
    EXPECT_EQ(Settings::getInt("screen.width"), 720);
    EXPECT_EQ(Settings::getInt("screen.height"), 1280);
    EXPECT_EQ(Settings::getFloat("screen.dpi"), 160.f);
    EXPECT_EQ(Settings::getString("device.serial"), "");
    EXPECT_EQ(Settings::getStringList("device.installedPackages"), Strings{});
    // An empty path means that no file has been loaded since the reset.
    EXPECT_TRUE(Settings::sourceFile().empty());
}

TEST_F(SettingsTest, EveryTableEntryIsDescribedAndItsDefaultFitsItsType) {
    for (const SettingDefinition& d : settingDefinitions()) {
        SCOPED_TRACE(std::string(d.key));
        EXPECT_FALSE(d.description.empty());
        // The enum value must equal the index of the alternative holding the default. A type added
        // to one side must therefore be added at the same position on the other.
        EXPECT_EQ(d.defaultValue.index(), static_cast<std::size_t>(d.type));
        // Compares addresses, so find() has to return the table entry itself. This also exposes a
        // duplicate key, since one lookup cannot return both entries.
        EXPECT_EQ(Settings::find(d.key), &d);
    }
}

TEST_F(SettingsTest, FileValuesOverrideDefaultsWithNestedAndDottedKeys) {
    // Nested objects and dotted names lead to the same keys and can be mixed: width and dpi come
    // from the "screen" object, height from a dotted name beside it.
    auto file = settingsFile(R"({
        "screen": {"width": 1080, "dpi": 420.5},
        "screen.height": 2340,
        "network": {"reachability": "none", "timeoutSeconds": 3},
        "device": {"serial": "R58M123", "installedPackages": ["com.a", "com.b"]}
    })");
    Result<void> loaded = Settings::load(file);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(Settings::getInt("screen.width"), 1080);
    EXPECT_EQ(Settings::getInt("screen.height"), 2340);
    // 420.5 is exact in binary, so plain equality is enough.
    EXPECT_EQ(Settings::getFloat("screen.dpi"), 420.5f);
    EXPECT_EQ(Settings::getString("network.reachability"), "none");
    EXPECT_EQ(Settings::getInt("network.timeoutSeconds"), 3);
    EXPECT_EQ(Settings::getString("device.serial"), "R58M123");
    EXPECT_EQ(Settings::getStringList("device.installedPackages"), (Strings{"com.a", "com.b"}));
    EXPECT_EQ(Settings::getInt("network.maxResponseBytes"), 1048576);  // untouched default
    EXPECT_EQ(Settings::sourceFile(), file);

    // A second load starts again from the defaults.
    ASSERT_TRUE(Settings::load(settingsFile(R"({"screen.width": 800})")).ok());
    EXPECT_EQ(Settings::getInt("screen.width"), 800);
    // The first file set 2340. Seeing 1280 shows that loading does not pile one file on top of
    // another.
    EXPECT_EQ(Settings::getInt("screen.height"), 1280);
}

TEST_F(SettingsTest, UnknownKeysWarnByNameButLoad) {
    LogCapture log;
    // Unknown keys are reported by their full dotted path, so the misspelt parent appears as
    // "scren.width". The valid height in the same object as a misspelt key must still take effect.
    auto file = settingsFile(
        R"({"scren": {"width": 5}, "screen": {"height": 900, "hieght": 1}, "app": 3})");
    ASSERT_TRUE(Settings::load(file).ok());
    EXPECT_EQ(Settings::getInt("screen.height"), 900);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "[Settings]: " + file.string() +
                                                    ": unknown key \"scren.width\" ignored"));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "[Settings]: " + file.string() +
                                                    ": unknown key \"screen.hieght\" ignored"));
    // A plain value where only nested keys exist is just another unknown key.
    EXPECT_TRUE(log.contains(LogLevel::Warning,
                             "[Settings]: " + file.string() + ": unknown key \"app\" ignored"));
}

TEST_F(SettingsTest, BadFilesFailNamingFileKeyAndProblemAndChangeNothing) {
    // Each case pairs a JSON text holding one defect with the part of the error that names it.
    struct Case {
        const char* json;
        const char* problem;
    } cases[] = {
        {R"({"screen": {"width": 1080,}})", "malformed JSON"},
        {R"(["screen.width", 5])", "expected a JSON object, found an array"},
        {R"({"screen": {"width": "1080"}})",
         "key \"screen.width\": expected an integer, found a string"},
        {R"({"screen.width": 10.5})", "key \"screen.width\": expected an integer, found a number"},
        {R"({"screen.width": 0})", "key \"screen.width\": 0 is out of range 1..16384"},
        {R"({"screen.width": 99999999999})",
         "key \"screen.width\": 99999999999 is out of range for a 32-bit integer"},
        {R"({"screen.dpi": true})", "key \"screen.dpi\": expected a number, found a boolean"},
        {R"({"network.reachability": "wifi"})",
         "key \"network.reachability\": \"wifi\" is not one of auto, none, carrier, local"},
        {R"({"device.installedPackages": ["a", 2]})",
         "key \"device.installedPackages\": expected a list of strings, element 1 is an integer"},
        {R"({"device.installedPackages": "a"})",
         "key \"device.installedPackages\": expected a list of strings, found a string"},
        {R"({"device.serial": null})", "key \"device.serial\": expected a string, found null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Settings::resetToDefaults();
        // 999 differs from the default 1280, so a failed load that fell back to the defaults would
        // be caught as well.
        Settings::set("screen.height", 999);  // a value the failed load must not disturb
        auto file = settingsFile(c.json);
        Result<void> loaded = Settings::load(file);
        ASSERT_FALSE(loaded.ok());
        EXPECT_THAT(loaded.error(), HasSubstr("Settings file " + file.string() + ": "));
        EXPECT_THAT(loaded.error(), HasSubstr(c.problem));
        EXPECT_EQ(Settings::getInt("screen.height"), 999);
        // Several cases carry a value for this key, the first one 1080 before its stray comma.
        // Still reading 720 shows that nothing is applied until the whole file has been accepted.
        EXPECT_EQ(Settings::getInt("screen.width"), 720);
        // A rejected file stays as the user wrote it, ready to be corrected.
        EXPECT_EQ(readBytes(file), c.json);
    }
}

TEST_F(SettingsTest, MissingFileIsAnError) {
    Result<void> loaded = Settings::load(dir_ / "absent.json");
    ASSERT_FALSE(loaded.ok());
    // The whole message is compared, including the system's own text for a missing file.
    EXPECT_EQ(loaded.error(),
              "Cannot read " + (dir_ / "absent.json").string() + ": No such file or directory");
}

TEST_F(SettingsTest, SetAndWipeStatics) {
    Settings::set("screen.dpi", 2);  // an int sets a float key
    Settings::set("screen.width", 1440);
    Settings::set("device.serial", "abc");
    Settings::set("device.installedPackages", Strings{"x"});
    EXPECT_EQ(Settings::getFloat("screen.dpi"), 2.f);
    EXPECT_EQ(Settings::getInt("screen.width"), 1440);
    EXPECT_EQ(Settings::getString("device.serial"), "abc");
    EXPECT_EQ(Settings::getStringList("device.installedPackages"), Strings{"x"});
    // Drops values set from code as well as those from a file, so 1440 gives way to 720.
    Settings::resetToDefaults();
    EXPECT_EQ(Settings::getInt("screen.width"), 720);
    EXPECT_EQ(Settings::getString("device.serial"), "");
}

using SettingsDeathTest = SettingsTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which the alias for the
// fixture brings about.
TEST_F(SettingsDeathTest, UnknownKeysAndWrongTypesAreProgrammingErrors) {
    // In debug builds the statement runs in a child process that must die with this text. With
    // NDEBUG defined it simply runs in place and no death is expected.
    EXPECT_DEBUG_DEATH(Settings::getInt("screen.widht"), "unknown setting \"screen.widht\"");
    EXPECT_DEBUG_DEATH(Settings::getBool("screen.width"),
                       "setting \"screen.width\" is an integer, not a boolean");
    EXPECT_DEBUG_DEATH(Settings::set("screen.width", "wide"),
                       "setting \"screen.width\" is an integer; cannot set it to another type");
    // The range enforced on values from a file, 1..16384, holds for values set from code too.
    EXPECT_DEBUG_DEATH(Settings::set("screen.width", 0),
                       "cannot set \"screen.width\": 0 is out of range 1..16384");
}

}  // namespace
}  // namespace gridlock
