// The audio settings file: the shipped one loads whole; every bad field is reported with the
// file and the field, and only that clip (or length) is lost.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "framework/audio/audio_settings.h"
#include "platform/audio/wav_writer.h"
#include "platform/core/asset_folder.h"
#include "platform/core/log.h"

namespace Kestrel {
namespace {

namespace fs = std::filesystem;
using gridlock::LogCapture;
using gridlock::LogLevel;

// Each test gets a fresh folder with a good WAV and one in a format the loader refuses. Tests
// write a settings file beside them, load it, and compare the log and the clips.
class AudioSettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "gridlock-asettings-XXXXXX").string();
        // A fatal failure here skips the test body, so no test runs without its folder.
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        root_ = pattern;
        fs::create_directories(root_ / "sounds");
        // 0.1 s at 48000 samples a second. The constant 1000 is not zero, so the loaded clip does
        // not count as silent.
        std::vector<std::int16_t> tone(4800, 1000);
        std::ofstream(root_ / "sounds/a.wav", std::ios::binary)
            << gridlock::encodeWav(tone, 1, 48000);
        // A WAV of 32-bit float samples: real, but not one we play.
        std::string wav = gridlock::encodeWav(tone, 1, 48000);
        // Byte 20 is the low byte of the format tag in a plain WAV header, after 12 bytes of RIFF
        // header and 8 of chunk header. 1 means PCM and 3 means float, so the file stays well
        // formed and has to be refused for its tag.
        wav[20] = 3;
        std::ofstream(root_ / "sounds/float.wav", std::ios::binary) << wav;
    }
    void TearDown() override { fs::remove_all(root_); }

    std::shared_ptr<AudioSettings> Load(const std::string& text) {
        // Opening the stream empties the file and the end of the statement closes it, so Load can
        // be called again with another text.
        std::ofstream(root_ / "audio.json") << text;
        return AudioSettings::Load(root_, "audio.json");
    }
    // A whole file with every clip the same, then one change made by the caller.
    static std::string WholeFile(
        const std::string& hornShort = "\"sounds/a.wav\"",
        const std::string& vibrations = R"({"shortVibration": 30, "longVibration": 300})") {
        // hornShort is raw JSON, so a text needs its own quotes and "null" writes a null. An empty
        // argument leaves the field out; it is written last, together with its comma, so the rest
        // is still valid JSON without it.
        return R"({"music": {"gameMusic": "sounds/a.wav"}, "sounds": {
            "buttonSound": "sounds/a.wav", "finishAudioClip": "sounds/a.wav",
            "obstacleHitAudioClip": "sounds/a.wav", "drivingAwayAudioClip": "sounds/a.wav",
            "finalCoinCollectClip": "sounds/a.wav", "bounceSpawnAudioClip": "sounds/a.wav",
            "bounceHideAudioClip": "sounds/a.wav")" +
               (hornShort.empty() ? std::string() : ", \"hornShort\": " + hornShort) +
               "}, \"vibrations\": " + vibrations + "}";
    }

    fs::path root_;
};

TEST_F(AudioSettingsFile, TheShippedFileLoadsEveryClipWithoutAComplaint) {
    LogCapture log;
    auto settings =
        AudioSettings::Load(gridlock::AssetFolder::root(), "settings/audio_settings.json");
    ASSERT_TRUE(settings);
    // The loader reports a bad field and carries on, so getting settings back does not prove the
    // file good. The log has to be free of errors too.
    for (const auto& line : log.lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.message;
    const AudioSettings::Sounds& s = settings->sounds;
    for (const auto& clip : {settings->music.gameMusic, s.buttonSound, s.finishAudioClip,
                             s.obstacleHitAudioClip, s.drivingAwayAudioClip, s.finalCoinCollectClip,
                             s.bounceSpawnAudioClip, s.bounceHideAudioClip, s.hornShort}) {
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->isSilent()) << clip->name();
    }
    EXPECT_GE(settings->music.gameMusic->length(), 30.0);
    EXPECT_GT(settings->vibrations.shortVibration, 0);
    // With the line before, this fixes 0 < short < long, so the two vibrations can be told apart.
    EXPECT_GT(settings->vibrations.longVibration, settings->vibrations.shortVibration);
}

TEST_F(AudioSettingsFile, AFileThatCannotBeReadGivesNoSettings) {
    // An empty file, broken JSON, and valid JSON that is a list and not an object. Each must give
    // null and one line naming the file, so the caller can tell this from settings with some clips
    // lost.
    for (const char* text : {"", "{not json", "[1, 2]"}) {
        LogCapture log;
        EXPECT_EQ(Load(text), nullptr) << text;
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_THAT(log.lines()[0].message,
                    ::testing::StartsWith("[AudioController]: audio.json: "));
    }
    LogCapture log;
    EXPECT_EQ(AudioSettings::Load(root_, "missing.json"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(AudioSettingsFile, EachBadFieldIsNamedAndOnlyItsClipIsLost) {
    // Two outcomes are told apart. A field that gives no usable path leaves the clip null, while a
    // usable path whose file is missing or cannot be played gives a silent clip.
    struct Case {
        const char* what;
        std::string text;
        std::string message;
        bool silent;  // the clip is there but silent, rather than empty
    };
    const Case cases[] = {
        {"left out", WholeFile(""),
         "audio.json: sounds.hornShort: is missing; this clip stays empty", false},
        {"not a text", WholeFile("7"),
         "audio.json: sounds.hornShort: must name a WAV file in the assets folder", false},
        {"outside", WholeFile("\"../a.wav\""),
         "audio.json: sounds.hornShort: \"../a.wav\" is not a path inside the assets folder",
         false},
        {"absolute", WholeFile("\"/etc/passwd\""),
         "audio.json: sounds.hornShort: \"/etc/passwd\" is not a path inside the assets folder",
         false},
        {"no file", WholeFile("\"sounds/none.wav\""),
         "audio.json: sounds.hornShort: sounds/none.wav is missing; this clip stays silent", true},
        {"bad format", WholeFile("\"sounds/float.wav\""),
         "audio.json: sounds.hornShort: Cannot read WAV " + (root_ / "sounds/float.wav").string() +
             ": format tag 3 is not PCM",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        auto settings = Load(c.text);
        ASSERT_TRUE(settings);
        // Exactly one line: the changed field is reported once and the other fields cause no
        // message.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_THAT(log.lines()[0].message,
                    ::testing::HasSubstr("[AudioController]: " + c.message));
        // Here c.silent also says whether a clip must exist at all, so the next check calls
        // through the pointer just in the cases that have one.
        EXPECT_EQ(static_cast<bool>(settings->sounds.hornShort), c.silent);
        if (c.silent) {
            EXPECT_TRUE(settings->sounds.hornShort->isSilent());
        }
        ASSERT_TRUE(settings->sounds.buttonSound);
        EXPECT_FALSE(settings->sounds.buttonSound->isSilent()) << "the other clips load";
        EXPECT_EQ(settings->vibrations.longVibration, 300);
    }
}

// A null is a deliberate "no clip" and passes without a message, while the same field left out is
// an error in the test above. Both leave the clip null.
TEST_F(AudioSettingsFile, AnEmptyFieldIsNoClipAndNoComplaint) {
    LogCapture log;
    auto settings = Load(WholeFile("null"));
    ASSERT_TRUE(settings);
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(settings->sounds.hornShort, nullptr);
}

TEST_F(AudioSettingsFile, BadVibrationLengthsAndMissingRecordsAreNamed) {
    struct Case {
        std::string text;
        std::string message;
    };
    // The first three cases damage longVibration alone: left out, below the range, and not a whole
    // number. The last has no music record and no long length either.
    const Case cases[] = {
        {WholeFile("\"sounds/a.wav\"", R"({"shortVibration": 30})"),
         "audio.json: vibrations.longVibration: is missing"},
        {WholeFile("\"sounds/a.wav\"", R"({"shortVibration": 30, "longVibration": -1})"),
         "audio.json: vibrations.longVibration: must be whole milliseconds from 0 to 10000"},
        {WholeFile("\"sounds/a.wav\"", R"({"shortVibration": 30, "longVibration": 2.5})"),
         "audio.json: vibrations.longVibration: must be whole milliseconds"},
        {R"({"sounds": {}, "vibrations": {"shortVibration": 1}})",
         "audio.json: music: is missing; its clips stay empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        auto settings = Load(c.text);
        ASSERT_TRUE(settings);
        // Searches all the lines, because the last case brings several messages: its sounds record
        // is empty as well. The expected text is a prefix, so it may stop short of the message's
        // end.
        EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(), [&](const auto& line) {
            return line.level == LogLevel::Error &&
                   line.message.starts_with("[AudioController]: " + c.message);
        }));
        // Holds in every case, since none gives a valid long length: a bad or missing one becomes
        // 0 and is not carried over as -1 or rounded from 2.5.
        EXPECT_EQ(settings->vibrations.longVibration, 0);
    }
}

}  // namespace
}  // namespace Kestrel
