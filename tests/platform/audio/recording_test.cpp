// Recording the mix to a file: sound advances exactly as far as the caller's clock, so what a
// run plays lands at its place in the file, and the file is a plain 16-bit 48 kHz stereo WAV.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/audio/audio.h"
#include "platform/audio/wav_reader.h"
#include "platform/core/scene_object.h"
#include "rendered_wave.h"
#include "temp_folder.h"
#include "test_tone.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

using testing::HasSubstr;

// Reads the whole file unchanged; the empty braces are the end-of-stream iterator. A file that
// cannot be opened gives an empty string.
std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class Recording : public testing::Test {
  protected:
    testaudio::TempFolder folder_;
    testkit::Harness h;
};

TEST_F(Recording, SoundsLandWhereTheClockStartedThem) {
    const auto file = folder_ / "run.wav";
    {
        // The device lives only inside this block. The closing log line and the finished file are
        // checked after it has been destroyed.
        auto device = AudioDevice::record(file);
        ASSERT_TRUE(device) << device.error();
        AudioDevice& d = *device.value();
        EXPECT_TRUE(d.recording());
        EXPECT_FALSE(d.audible());
        // From here the harness's clock drives the mixing, so each h.seconds() call below also
        // lengthens the recording.
        d.mixAlong(h.engine());
        auto* player = SceneObject::create("speaker")->addComponent<AudioPlayer>();
        player->setClip(testaudio::tone(440, 0.25));
        // Planned timeline: silence to 0.5 s, a 440 Hz tone to 0.75 s, silence to 1.25 s, then the
        // tone again at double pitch, and the end at 0.5 + 0.75 + 0.5 = 1.75 s.
        h.seconds(0.5);
        player->play();  // heard from this frame's time on
        h.seconds(0.75);
        // Pitch 2 plays the clip twice as fast, so the second stretch is expected at 880 Hz.
        player->setPitch(2.f);
        player->play();
        h.seconds(0.5);
    }
    EXPECT_TRUE(
        h.log().contains(LogLevel::Info, "[Audio]: Wrote 1.750 s of sound to " + file.string()));

    const std::string bytes = bytesOf(file);
    auto wav = readWav(bytes, file.string());
    ASSERT_TRUE(wav) << wav.error();
    EXPECT_EQ(wav.value().channels, 2);
    EXPECT_EQ(wav.value().sampleRate, 48000);
    // The format tag follows the 12-byte RIFF header and the 8-byte chunk header, hence offset 20.
    // The length 2 is given because the tag contains a zero byte, which would otherwise end the
    // string.
    EXPECT_EQ(bytes.substr(20, 2), std::string("\x01\x00", 2)) << "plain PCM";

    testaudio::RenderedWave heard;
    std::string error;
    ASSERT_TRUE(heard.read(file, error)) << error;
    const auto mono = heard.mixdown();
    // The harness steps whole frames: the last frame's start is where the file ends.
    EXPECT_NEAR(static_cast<double>(mono.size()) / 48000, 1.75, 1.0 / 60 + 1e-6);
    const auto stretches = testaudio::loudStretches(mono, 48000);
    ASSERT_EQ(stretches.size(), 2u);
    // A stretch from 0 to the sound's first loud frame measures when it started. The tolerance of
    // 0.02 s is two of the 10 ms windows used to find it.
    EXPECT_NEAR(testaudio::seconds({0, stretches[0].begin}, 48000), 0.5, 0.02);
    EXPECT_NEAR(testaudio::seconds(stretches[0], 48000), 0.25, 0.02);
    EXPECT_NEAR(testaudio::frequency(mono, stretches[0], 48000), 440, 440 * 0.02);
    EXPECT_NEAR(testaudio::seconds({0, stretches[1].begin}, 48000), 1.25, 0.02);
    EXPECT_NEAR(testaudio::frequency(mono, stretches[1], 48000), 880, 880 * 0.02);
}

TEST_F(Recording, TheSameStepsRecordTheSameFile) {
    auto run = [&](const std::string& name) {
        auto device = AudioDevice::record(folder_ / name);
        EXPECT_TRUE(device) << device.error();
        // ASSERT_TRUE returns void and cannot be used in a lambda that returns a string, so
        // failure is recorded above and handled here.
        if (!device) return std::string();
        auto* player = SceneObject::create("speaker")->addComponent<AudioPlayer>();
        player->setClip(testaudio::tone(660, 0.2));
        // The argument is a point in time, not a duration: silence to 0.1 s, then the 0.2 s tone,
        // with mixing going on to 0.4 s.
        device.value()->mixUntil(0.1);
        player->play();
        device.value()->mixUntil(0.4);
        // Closes the recording before its bytes are read, and makes room for the next run, as only
        // one device may be open.
        device.value().reset();
        return bytesOf(folder_ / name);
    };
    const std::string first = run("a.wav");
    // A 44-byte header, then 0.4 s at 48000 Hz = 19200 frames of 4 bytes each, two 16-bit
    // channels.
    EXPECT_EQ(first.size(), 44u + 4u * 19200u);
    EXPECT_EQ(first, run("b.wav"));
}

TEST_F(Recording, AFileThatCannotBeMadeIsReported) {
    auto device = AudioDevice::record(folder_ / "no-such-folder" / "run.wav");
    ASSERT_FALSE(device);
    EXPECT_THAT(device.error(),
                HasSubstr("Cannot create " + (folder_ / "no-such-folder" / "run.wav").string()));
    EXPECT_EQ(AudioDevice::current(), nullptr);

    // Held in a variable so that the device is still open when the recording is attempted.
    auto open = AudioDevice::open(AudioOutput::None);
    auto second = AudioDevice::record(folder_ / "run.wav");
    ASSERT_FALSE(second);
    EXPECT_THAT(second.error(), HasSubstr("a device is already open"));
}

TEST_F(Recording, OtherOutputsIgnoreTheMixingCalls) {
    auto device = AudioDevice::open(AudioOutput::None);
    ASSERT_TRUE(device);
    EXPECT_FALSE(device->recording());
    device->mixAlong(h.engine());
    device->mixUntil(1.0);
    // Steps the engine after mixAlong(), in case the call had tied the device to its clock after
    // all.
    h.frames(2);
}

}  // namespace
}  // namespace gridlock
