/*
 * Checks the two ways of making an AudioClip: loading a WAV file from disk and handing over
 * samples in memory. The tests write their files into a temporary folder using the byte builders,
 * load them, and look at the clip or the error. An unreadable file still gives a clip, a silent
 * one, while a readable file with damaged contents gives an error and no clip.
 */
#include "platform/audio/audio_clip.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"
#include "temp_folder.h"
#include "wav_bytes.h"

namespace gridlock {
namespace {

using testing::HasSubstr;

void writeFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary);
    out << bytes;
}

TEST(AudioClip, LoadsAWavFileFromDisk) {
    testaudio::TempFolder folder;
    const auto file = folder / "click.wav";
    writeFile(file, testwav::wav16({10, -10, 20, -20, 30, -30}, 2, 11025));

    Result<AudioClip::Ptr> clip = AudioClip::load(file);
    ASSERT_TRUE(clip.ok()) << clip.error();
    const AudioClip& c = *clip.value();
    EXPECT_EQ(c.name(), file.string());
    EXPECT_EQ(c.channels(), 2);
    EXPECT_EQ(c.sampleRate(), 11025);
    EXPECT_EQ(c.frameCount(), 3u);
    EXPECT_DOUBLE_EQ(c.length(), 3.0 / 11025);
    EXPECT_FALSE(c.isSilent());
}

TEST(AudioClip, AFileThatCannotBeReadGivesSilenceAndALogLineNamingIt) {
    testaudio::TempFolder folder;
    // The second path is the folder itself: it exists, unlike the first, but cannot be read as a
    // file.
    const std::filesystem::path unreadable[] = {folder / "missing.wav", folder.path()};
    for (const auto& file : unreadable) {
        SCOPED_TRACE(file.string());
        // Made anew for each path, so the count of one line below applies to that load alone.
        LogCapture log;
        Result<AudioClip::Ptr> clip = AudioClip::load(file);
        ASSERT_TRUE(clip.ok());
        EXPECT_TRUE(clip.value()->isSilent());
        EXPECT_EQ(clip.value()->length(), 0.0);
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
        EXPECT_THAT(log.lines()[0].message, HasSubstr(file.string()));
    }
}

TEST(AudioClip, ACorruptFileIsRefusedNamingThePath) {
    testaudio::TempFolder folder;
    const auto file = folder / "broken.wav";
    std::string bytes = testwav::wav16({1, 2, 3, 4});
    // The whole file is 52 bytes and its RIFF size field says 44, which is 52 less the 8-byte
    // header. Cutting 3 bytes leaves 49, so the header claims more than is there.
    writeFile(file, bytes.substr(0, bytes.size() - 3));

    Result<AudioClip::Ptr> clip = AudioClip::load(file);
    ASSERT_FALSE(clip.ok());
    EXPECT_THAT(clip.error(), HasSubstr(file.string()));
    EXPECT_THAT(clip.error(), HasSubstr("the RIFF header claims"));
    EXPECT_TRUE(std::filesystem::exists(file)) << "a file we could not read is left as it was";
}

TEST(AudioClip, SamplesFromMemoryAreChecked) {
    struct Case {
        int channels;
        int rate;
        std::size_t samples;
        const char* reason;  // null when accepted
    };
    // The rates 1000 and 384000 are accepted and their outer neighbours refused, so both limits
    // are inclusive. Six samples make whole 3-channel frames, which leaves the channel count as
    // the only ground for refusing that case.
    const Case cases[] = {
        {1, 22050, 5, nullptr},
        {2, 1000, 4, nullptr},
        {2, 384000, 0, nullptr},
        {0, 22050, 4, "0 channels"},
        {3, 22050, 6, "3 channels"},
        {1, 999, 4, "sample rate 999"},
        {1, 384001, 4, "sample rate 384001"},
        {2, 22050, 5, "not whole 2-channel frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
        Result<AudioClip::Ptr> clip = AudioClip::fromSamples(
            "beep", std::vector<std::int16_t>(c.samples), c.channels, c.rate);
        if (!c.reason) {
            ASSERT_TRUE(clip.ok()) << clip.error();
            EXPECT_EQ(clip.value()->frameCount(), c.samples / static_cast<std::size_t>(c.channels));
        } else {
            ASSERT_FALSE(clip.ok());
            EXPECT_THAT(clip.error(), HasSubstr("\"beep\""));
            EXPECT_THAT(clip.error(), HasSubstr(c.reason));
        }
    }
}

}  // namespace
}  // namespace gridlock
