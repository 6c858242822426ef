// What players play, heard through the library's wave-file output.

#include <gtest/gtest.h>

#include <cstdlib>

#include "fresh_process.h"
#include "platform/audio/audio.h"
#include "platform/core/scene_object.h"
#include "rendered_wave.h"
#include "test_tone.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

using testaudio::failed;
using testaudio::FreshProcess;
using testaudio::playToEnd;
using testaudio::RenderedWave;
using testaudio::sleepFor;
using testing::ExitedWithCode;

constexpr double kGap = 0.2;  // silence between sounds, to tell them apart in the file

// Points OpenAL Soft at its wave-file driver, so that playing sound writes out.wav into the given
// folder instead of using the speakers. It has to run before a device is opened, and the tests
// later read back that same path.
void configureWaveOutput(const std::filesystem::path& folder) {
    testaudio::configureLibrary(folder / "alsoft.conf",
                                "[general]\ndrivers = wave\nfrequency = 44100\nchannels = stereo\n"
                                "[wave]\nfile = " +
                                    (folder / "out.wav").string() + "\n");
}

// In the copy: a 440 Hz tone at pitch 1, at pitch 2, then at a quarter of the volume.
int renderTones(const std::filesystem::path& folder) {
    configureWaveOutput(folder);
    testkit::Harness h;
    AudioClip::Ptr tone = testaudio::tone(440, 0.3, 22050);
    SceneObject* speaker = SceneObject::create("speaker");
    auto* loud = speaker->addComponent<AudioPlayer>();
    loud->setClip(tone);
    // Set before any device exists: must still apply once there is one.
    auto* quiet = speaker->addComponent<AudioPlayer>();
    quiet->setClip(tone);
    quiet->setVolume(0.25f);

    std::unique_ptr<AudioDevice> device = AudioDevice::open(AudioOutput::System);
    // Stops at once if another driver was picked, since the sound would then not reach the file
    // that the test measures.
    if (device->name() != "Wave File Writer") return failed("opened " + device->name());
    sleepFor(kGap);
    if (!playToEnd(*loud)) return failed("the tone at pitch 1 did not play to its end");
    sleepFor(kGap);
    // Playing twice as fast raises 440 Hz to 880 Hz and shortens 0.3 s to 0.15 s, which are the
    // figures the test expects for the second sound.
    loud->setPitch(2.f);
    if (!playToEnd(*loud)) return failed("the tone at pitch 2 did not play to its end");
    sleepFor(kGap);
    if (!playToEnd(*quiet)) return failed("the quiet tone did not play to its end");
    sleepFor(kGap);
    return 0;  // the device closes first, which completes the file
}

// In the copy: a spatial tone to the listener's right, then moved to its left.
int renderPanning(const std::filesystem::path& folder) {
    configureWaveOutput(folder);
    testkit::Harness h;
    SceneObject* ear = SceneObject::create("ear");
    ear->transform().setPosition({5.f, 0.f, 5.f});
    ear->transform().setEulerAngles({0.f, 90.f, 0.f});  // facing +x: its right is -z
    // Checks the premise of the whole scene: if the yaw turned the other way, right and left would
    // swap and the test would blame the panning.
    if (glm::distance(ear->transform().forward(), glm::vec3(1, 0, 0)) > 1e-4f)
        return failed("yaw 90 does not face +x");
    ear->addComponent<AudioListener>();
    SceneObject* speaker = SceneObject::create("speaker");
    // The listener stands at z = 5 and its right is -z, so z = 2 is 3 units to the right. The
    // later move to z = 8 is 3 units to the left; with equal distances only the side changes, not
    // the loudness from range.
    speaker->transform().setPosition({5.f, 0.f, 2.f});
    auto* player = speaker->addComponent<AudioPlayer>();
    player->setSpatial(true);
    player->setClip(testaudio::tone(440, 0.3, 22050));

    // Opened after the listener: the listener must place itself on it.
    std::unique_ptr<AudioDevice> device = AudioDevice::open(AudioOutput::System);
    // Runs the scene once before playing, so that positions set above are carried to the audio
    // side by the frame hooks.
    h.frames(1);
    sleepFor(kGap);
    if (!playToEnd(*player)) return failed("the tone on the right did not play to its end");
    sleepFor(kGap);
    speaker->transform().setPosition({5.f, 0.f, 8.f});
    h.frames(1);  // the player follows its object in the late frame
    if (!playToEnd(*player)) return failed("the tone on the left did not play to its end");
    sleepFor(kGap);
    return 0;
}

using WaveOutput = FreshProcess;

// The tones are rendered in a process of their own, which std::exit ends with the function's
// result. Exit code 0 means every step was reached, and the pattern must also match what that
// process printed to stderr. Only then does the test read the finished file.
TEST_F(WaveOutput, HoldsTheToneAtTheAskedPitchAndVolume) {
    EXPECT_EXIT(std::exit(renderTones(folder_.path())), ExitedWithCode(0),
                "Opened \"Wave File Writer\"");
    RenderedWave wave;
    std::string error;
    ASSERT_TRUE(wave.read(folder_ / "out.wav", error)) << error;
    ASSERT_EQ(wave.rate, 44100);
    const std::vector<float> mono = wave.mixdown();
    const auto stretches = testaudio::loudStretches(mono, wave.rate);
    // Must be an ASSERT, because the code below indexes all three stretches. Without the silent
    // gaps the sounds would run together and the count would drop.
    ASSERT_EQ(stretches.size(), 3u) << "three sounds with silence between them";

    struct Expected {
        const char* what;
        double hz;
        double seconds;
    };
    const Expected expected[] = {
        {"pitch 1", 440, 0.3}, {"pitch 2", 880, 0.15}, {"quarter volume", 440, 0.3}};
    // The pitch may be off by 3 percent, which is 13.2 Hz at 440, and the length by 0.03 s. That
    // is still far from confusing 0.15 s with 0.3 s.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(expected[i].what);
        EXPECT_NEAR(testaudio::frequency(mono, stretches[i], wave.rate), expected[i].hz,
                    expected[i].hz * 0.03);
        EXPECT_NEAR(testaudio::seconds(stretches[i], wave.rate), expected[i].seconds, 0.03);
    }
    // The first tone is the yardstick: the others are judged as a ratio to it, so the overall
    // output level does not matter. Doubling the pitch must keep the loudness within 10 percent,
    // and the quiet player must land between 0.22 and 0.28.
    const double full = testaudio::rms(mono, stretches[0], wave.rate);
    EXPECT_GT(full, 0.1) << "audible";
    EXPECT_NEAR(testaudio::rms(mono, stretches[1], wave.rate) / full, 1.0, 0.1);
    EXPECT_NEAR(testaudio::rms(mono, stretches[2], wave.rate) / full, 0.25, 0.03);
}

TEST_F(WaveOutput, ASpatialPlayerIsHeardFromTheListenersSide) {
    // The empty pattern matches whatever is printed; here only the exit code counts.
    EXPECT_EXIT(std::exit(renderPanning(folder_.path())), ExitedWithCode(0), "");
    RenderedWave wave;
    std::string error;
    ASSERT_TRUE(wave.read(folder_ / "out.wav", error)) << error;
    ASSERT_EQ(wave.channels.size(), 2u);
    const auto stretches = testaudio::loudStretches(wave.mixdown(), wave.rate);
    ASSERT_EQ(stretches.size(), 2u);
    const auto& left = wave.channels[0];
    const auto& right = wave.channels[1];
    // Compares the two channels within one stretch, so no absolute level is assumed. A factor of
    // two leaves room for some sound reaching the far ear.
    EXPECT_GT(testaudio::rms(right, stretches[0], wave.rate),
              2 * testaudio::rms(left, stretches[0], wave.rate))
        << "first on the right";
    EXPECT_GT(testaudio::rms(left, stretches[1], wave.rate),
              2 * testaudio::rms(right, stretches[1], wave.rate))
        << "then on the left";
}

}  // namespace
}  // namespace gridlock
