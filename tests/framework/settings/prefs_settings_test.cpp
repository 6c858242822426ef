/*
 * Checks that typed settings start from the defaults of a JSON asset, take over stored
 * preferences, and write changes back. The fixture parses the asset into a PrefsSettings object
 * and opens the store in a folder of its own; Init then loads the values, and the tests go on
 * through static calls that name a key. The store is reached through static calls as well, so a
 * test can compare the current value with the stored one, kept under "settings_" and the key's
 * name. Tests of asset errors and date text run without the fixture.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>

#include "framework/settings/prefs_settings.h"
#include "framework/settings/prefs_settings_asset.h"
#include "platform/core/log.h"
#include "platform/io/preference_store.h"

namespace Kestrel {
namespace {

using Key = PrefsSettings::Key;
using gridlock::Preferences;

// Both settings must be listed, because the parser refuses an asset that leaves one out.
const char* kAsset = R"({"settings": [{"key": "Vibration", "type": "Bool", "default": true},
                                       {"key": "Volume", "type": "Float", "default": 0.8}]})";

// A preference store in a fresh folder, and a settings asset loaded into it.
struct PrefsSettingsTest : testing::Test {
    std::filesystem::path folder;
    PrefsSettings asset;

    // Stops short of Init on purpose: some tests first put values into the store, to see how Init
    // reads them.
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("gridlock-prefs-" + std::to_string(::getpid()) + "-" +
                  testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        reopenStore();
        auto container = ParsePrefsSettingsAsset(kAsset, "prefs_settings.json");
        ASSERT_TRUE(container) << container.error();
        asset.settings = container.value();
    }
    void TearDown() override {
        // Closed first, so that the store is not left open on a deleted folder.
        Preferences::close();
        std::filesystem::remove_all(folder);
    }
    // A restart: the store is closed and opened again, the asset loaded afresh.
    void restart() {
        reopenStore();
        auto container = ParsePrefsSettingsAsset(kAsset, "prefs_settings.json");
        // Replacing the container drops the values held in memory, so whatever survives Init came
        // from the store.
        asset.settings = container.value();
        asset.Init();
    }
    void reopenStore() {
        // restart comes here with a store open, which must be closed before the folder is opened
        // again.
        Preferences::close();
        auto opened = Preferences::openInFolder(folder);
        ASSERT_TRUE(opened) << opened.error();
    }
};

TEST_F(PrefsSettingsTest, FirstStartUsesDefaultsAndWritesNothing) {
    asset.Init();
    EXPECT_FLOAT_EQ(PrefsSettings::GetFloat(Key::Volume), 0.8f);
    EXPECT_TRUE(PrefsSettings::GetBool(Key::Vibration));
    // HasKey asks about the store: it is false here although GetFloat returns the default 0.8.
    EXPECT_FALSE(PrefsSettings::HasKey(Key::Volume));
    EXPECT_FALSE(Preferences::has("settings_Vibration"));
}

TEST_F(PrefsSettingsTest, WritesReachTheStoreAtOnceAndSurviveARestart) {
    asset.Init();
    // Zero differs from the default 0.8 and from the fallback 9 used below, so reading 0 back
    // proves it was stored and not taken for a missing value.
    PrefsSettings::SetFloat(Key::Volume, 0.f);
    PrefsSettings::SetBool(Key::Vibration, false);
    EXPECT_EQ(Preferences::getString("settings_Vibration"), "False");
    EXPECT_EQ(Preferences::getFloat("settings_Volume", 9.f), 0.f);
    restart();
    EXPECT_EQ(PrefsSettings::GetFloat(Key::Volume), 0.f);
    EXPECT_FALSE(PrefsSettings::GetBool(Key::Vibration));
}

TEST_F(PrefsSettingsTest, BoolTextIsReadInEitherCase) {
    // The default is true, so only reading this text can give false.
    Preferences::setString("settings_Vibration", "FALSE");
    asset.Init();
    EXPECT_FALSE(PrefsSettings::GetBool(Key::Vibration));
    Preferences::setString("settings_Vibration", "true");
    // The text was changed behind the settings' back; Load reads the store again.
    PrefsSettings::Load();
    EXPECT_TRUE(PrefsSettings::GetBool(Key::Vibration));
}

TEST_F(PrefsSettingsTest, WrongTypeRaisesAndChangesNothing) {
    asset.Init();
    // Caught by hand because the message is checked too; EXPECT_THROW looks only at the type.
    try {
        PrefsSettings::GetFloat(Key::Vibration);
        FAIL() << "no error";
    } catch (const SettingsTypeError& e) {
        EXPECT_STREQ(e.what(), "Incorrect settings type");
    }
    EXPECT_THROW(PrefsSettings::SetBool(Key::Volume, true), SettingsTypeError);
    // An int is not converted for a Float setting; the types must match exactly.
    EXPECT_THROW(PrefsSettings::SetInt(Key::Volume, 1), SettingsTypeError);
    EXPECT_FALSE(Preferences::has("settings_Volume"));
    EXPECT_FLOAT_EQ(PrefsSettings::GetFloat(Key::Volume), 0.8f);
}

TEST_F(PrefsSettingsTest, RemoveKeyKeepsTheValueForThisRunOnly) {
    asset.Init();
    PrefsSettings::SetFloat(Key::Volume, 0.3f);
    // Deletes the stored entry and leaves the value in memory, so 0.3 lasts until the restart
    // brings back 0.8.
    PrefsSettings::RemoveKey(Key::Volume);
    EXPECT_FLOAT_EQ(PrefsSettings::GetFloat(Key::Volume), 0.3f);
    EXPECT_FALSE(PrefsSettings::HasKey(Key::Volume));
    restart();
    EXPECT_FLOAT_EQ(PrefsSettings::GetFloat(Key::Volume), 0.8f);
}

TEST_F(PrefsSettingsTest, SaveWritesEveryCurrentValue) {
    asset.Init();
    // Nothing was changed after Init, so this writes the defaults, which Init itself does not do.
    PrefsSettings::Save();
    EXPECT_EQ(Preferences::getString("settings_Vibration"), "True");
    EXPECT_FLOAT_EQ(Preferences::getFloat("settings_Volume"), 0.8f);
}

TEST_F(PrefsSettingsTest, UnreadableStoredTextFallsBackToTheDefaultWithAWarning) {
    // Must exist before Init, which is where the warning is logged.
    gridlock::LogCapture log;
    Preferences::setString("settings_Vibration", "maybe");
    asset.Init();
    EXPECT_TRUE(PrefsSettings::GetBool(Key::Vibration));
    EXPECT_TRUE(log.contains(
        gridlock::LogLevel::Warning,
        "[PrefsSettings]: Stored value \"maybe\" of settings_Vibration cannot be read; using "
        "the default"));
}

TEST(PrefsSettingsAsset, BadAssetsAreRefusedWithTheField) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each message gives the source name and the path of the field. Most rows leave out Vibration
    // as well but report their own entry, so the entries are checked before the missing keys. 1e39
    // is too large for a float; 4294967297 is 2^32 + 1, which would wrap to 1 in 32 bits.
    for (Case c : {
             Case{R"({"settings": [{"key": "Volume", "type": "Float", "default": 1}]})",
                  "a.json: settings: \"Vibration\" is missing"},
             Case{R"({"settings": [{"key": "Loudness", "type": "Float", "default": 1}]})",
                  "a.json: settings[0].key: no setting is named \"Loudness\""},
             Case{R"({"settings": [{"key": "Volume", "type": "Real", "default": 1}]})",
                  "a.json: settings[0].type: \"Real\" is not a setting type"},
             Case{R"({"settings": [{"key": "Volume", "type": "Float", "default": "loud"}]})",
                  "a.json: settings[0].default: must be a number"},
             Case{R"({"settings": [{"key": "Volume", "type": "Float", "default": 1},
                                   {"key": "Volume", "type": "Float", "default": 1}]})",
                  "a.json: settings[1].key: \"Volume\" is listed twice"},
             Case{R"({"setting": []})", "a.json: settings: must be a list"},
             Case{R"({"settings": [{"key": "Volume", "type": "Float", "default": 1e39}]})",
                  "a.json: settings[0].default: must be a number"},
             Case{R"({"settings": [{"key": "Volume", "type": "Int", "default": 4294967297}]})",
                  "a.json: settings[0].default: must be a whole number"},
         }) {
        auto result = ParsePrefsSettingsAsset(c.text, "a.json");
        ASSERT_FALSE(result) << c.text;
        EXPECT_EQ(result.error(), c.error);
    }
    // 1e400 is too large even for a double, so the JSON parser refuses the text before any field
    // is looked at.
    auto huge = ParsePrefsSettingsAsset(R"({"settings": [1e400]})", "a.json");
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error().rfind("a.json: not valid JSON", 0), 0u) << huge.error();
}

TEST(PrefsSettingsDateTime, TextFormRoundTrips) {
    // The text form holds whole seconds, so a finer time would not compare equal after the round
    // trip.
    auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    std::string text = PrefsSettings::FormatDateTime(now);
    auto back = PrefsSettings::ParseDateTime(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, now);
    EXPECT_FALSE(PrefsSettings::ParseDateTime("yesterday"));
}

// The stored text may come from anywhere; the clock holds about 292 years either side of 1970.
TEST(PrefsSettingsDateTime, DatesTheClockCannotHoldAreRefused) {
    // 292 years around 1970 reach from about 1678 to 2262, so the first two dates fall outside and
    // 1700 and 2200 inside.
    EXPECT_FALSE(PrefsSettings::ParseDateTime("0202-02-28 23:59:59"));
    EXPECT_FALSE(PrefsSettings::ParseDateTime("9999-12-31 23:59:59"));
    EXPECT_TRUE(PrefsSettings::ParseDateTime("1700-01-01 00:00:00"));
    EXPECT_TRUE(PrefsSettings::ParseDateTime("2200-01-01 00:00:00"));
}

}  // namespace
}  // namespace Kestrel
