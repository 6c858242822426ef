/*
 * Checks opening, closing and replacing the audio device, using the null output so that no sound
 * hardware is needed. The NoOutput tests run playOnNoOutput() in a child process, because the
 * library picks its output once per process, and judge it by exit code and error output. The
 * OnNoOutput tests share one device per test and follow what happens to a second open and to
 * players when that device goes away.
 */
#include "platform/audio/audio_device.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "fresh_process.h"
#include "platform/audio/audio_player.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "test_tone.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

using testaudio::failed;
using testaudio::FreshProcess;
using testaudio::playToEnd;
using testing::ExitedWithCode;

// In the copy: opens `output` and checks that it is the null output and that a sound plays
// on it and ends, as on a real device.
int playOnNoOutput(AudioOutput output) {
    testkit::Harness h;
    LogCapture log;
    // Declared after the harness and the log capture, so it is destroyed before them if the
    // function returns early.
    std::unique_ptr<AudioDevice> device = AudioDevice::open(output);
    if (!device) return failed("no device");
    if (device->name() != AudioDevice::kNoOutputName) return failed("opened " + device->name());
    if (device->audible()) return failed("the null output claims to be audible");
    auto* player = SceneObject::create("speaker")->addComponent<AudioPlayer>();
    player->setClip(testaudio::tone(440, 0.1));
    // False covers two cases: the sound never started, or it was still playing when the time limit
    // ran out.
    if (!playToEnd(*player)) return failed("the sound did not play and end");
    // Falling back from a failed system output may therefore be logged, but not as an error: the
    // child would then exit with 1.
    for (const LogLine& line : log.lines())
        if (line.level == LogLevel::Error) return failed("error line: " + line.message);
    return 0;
}

using NoOutput = FreshProcess;

TEST_F(NoOutput, HeadlessOpensTheLibrarysNullOutputWhateverTheMachineHas) {
    // The statement has to end the process itself, hence std::exit around the result; returning
    // normally would fail EXPECT_EXIT.
    EXPECT_EXIT(std::exit(playOnNoOutput(AudioOutput::None)), ExitedWithCode(0),
                "Opened \"No Output\" \\(nothing is heard\\)");
}

TEST_F(NoOutput, WhenNoDeviceCanBeOpenedEverythingStillWorks) {
    // The wave writer with no file to write is an output that always fails to open.
    EXPECT_EXIT(
        {
            testaudio::configureLibrary(folder_ / "alsoft.conf", "[general]\ndrivers = wave\n");
            std::exit(playOnNoOutput(AudioOutput::System));
        },
        ExitedWithCode(0),
        "Cannot open the default sound device(.|\n)*Opened \"No Output\" \\(nothing is heard\\)");
}

// The rest run in this process on the null output.
class OnNoOutput : public testing::Test {
  protected:
    testkit::Harness h;
    std::unique_ptr<AudioDevice> device = AudioDevice::open(AudioOutput::None);
};

TEST_F(OnNoOutput, OnlyOneDeviceIsOpenAtATime) {
    ASSERT_TRUE(device);
    EXPECT_EQ(AudioDevice::current(), device.get());
    EXPECT_EQ(AudioDevice::open(AudioOutput::None), nullptr);
    EXPECT_TRUE(h.log().contains(LogLevel::Error,
                                 "[Audio]: A device is already open (\"No Output\"); close it "
                                 "before opening another"));
    const std::uint64_t first = device->serial();
    // The old device must be closed first. Assigning a new one directly would call open() while
    // the old one still exists, which is refused with null.
    device.reset();
    EXPECT_EQ(AudioDevice::current(), nullptr);
    device = AudioDevice::open(AudioOutput::None);
    ASSERT_TRUE(device);
    EXPECT_NE(device->serial(), first);
}

TEST_F(OnNoOutput, PlayersOutliveTheDeviceAndPlayAgainOnTheNextOne) {
    AudioClip::Ptr clip = testaudio::tone(440, 2.0);
    auto* player = SceneObject::create("speaker")->addComponent<AudioPlayer>();
    player->setClip(clip);
    player->setLoop(true);
    player->play();
    ASSERT_TRUE(player->playing());

    device.reset();  // takes the player's source and the clip's buffer with it
    EXPECT_FALSE(player->playing());
    player->play();
    EXPECT_FALSE(player->playing()) << "nothing to play on";
    EXPECT_TRUE(player->loop()) << "settings are kept";

    device = AudioDevice::open(AudioOutput::None);
    // The clip's buffer went with the first device, so the same clip has to be made playable again
    // on this one.
    player->play();
    EXPECT_TRUE(player->playing());
    EXPECT_EQ(h.log().count("[Audio]: No audio device is open; sounds are not played"), 1);
    for (const LogLine& line : h.log().lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.message;
}

}  // namespace
}  // namespace gridlock
