/*
 * Exercises AudioPlayer and AudioListener through their public calls. Each Player test gets its
 * own harness and null-output device, makes players with makePlayer(), and reads the state back
 * through playing() and paused(). Sounds advance in real time there, so tests of a natural ending
 * sleep and poll, while the others use clips long enough not to end midway. After each Player test
 * the log is searched for errors, so a complaint fails a test whose own checks pass.
 */
#include "platform/audio/audio_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "fresh_process.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/scene_object.h"
#include "test_tone.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

using testaudio::playToEnd;
using testaudio::sleepFor;

// Players on the null output: sounds advance in real time, as on a device, unheard.
class Player : public testing::Test {
  protected:
    // Runs before the members are destroyed, so the log is still there to read. Warnings are let
    // through, since one test provokes one on purpose.
    void TearDown() override {
        for (const LogLine& line : h.log().lines())
            EXPECT_NE(line.level, LogLevel::Error) << line.message;
    }

    // The object's name matters: the warning about a disabled player quotes "speaker". A null clip
    // is allowed and is used below.
    AudioPlayer* makePlayer(AudioClip::Ptr clip) {
        auto* player = SceneObject::create("speaker")->addComponent<AudioPlayer>();
        player->setClip(std::move(clip));
        return player;
    }

    testkit::Harness h;
    // Declared after the harness, so the device is closed before the harness is torn down.
    std::unique_ptr<AudioDevice> device = AudioDevice::open(AudioOutput::None);
};

TEST_F(Player, PlaysPausesResumesAndStops) {
    AudioPlayer* p = makePlayer(testaudio::tone(440, 2.0));
    EXPECT_FALSE(p->playing());
    p->play();
    EXPECT_TRUE(p->playing());
    p->pause();
    EXPECT_FALSE(p->playing());
    EXPECT_TRUE(p->paused());
    p->resume();
    EXPECT_TRUE(p->playing());
    p->stop();
    EXPECT_FALSE(p->playing());
    EXPECT_FALSE(p->paused());
    p->resume();
    EXPECT_FALSE(p->playing()) << "resume only continues a paused sound";
    p->pause();
    p->play();
    EXPECT_TRUE(p->playing()) << "play starts even a paused sound over";
}

TEST_F(Player, ASoundEndsByItselfUnlessItLoops) {
    AudioPlayer* once = makePlayer(testaudio::tone(440, 0.05));
    EXPECT_TRUE(playToEnd(*once));

    AudioPlayer* looped = makePlayer(testaudio::tone(440, 0.02));
    looped->setLoop(true);
    looped->play();
    // 0.15 s is more than seven times the 0.02 s clip, so a sound that did not loop would be over
    // by now.
    sleepFor(0.15);
    EXPECT_TRUE(looped->playing()) << "several times its length later";
    looped->setLoop(false);
    // Up to 500 sleeps of 5 ms, at least 2.5 s in all, before the test gives up on the sound
    // ending.
    for (int i = 0; i < 500 && looped->playing(); ++i)
        sleepFor(0.005);
    EXPECT_FALSE(looped->playing()) << "ends once no longer looping";
}

TEST_F(Player, WithoutAClipOrWithASilentOneItEndsAtOnce) {
    AudioPlayer* none = makePlayer(nullptr);
    none->play();
    EXPECT_FALSE(none->playing());
    AudioPlayer* silent = makePlayer(AudioClip::silent("missing.wav"));
    silent->play();
    EXPECT_FALSE(silent->playing());
}

TEST_F(Player, ChangingTheClipStopsWhatPlays) {
    AudioClip::Ptr first = testaudio::tone(440, 2.0);
    AudioPlayer* p = makePlayer(first);
    p->play();
    // The player has to drop the old clip here. The test then holds the last reference, so the
    // reset below destroys the clip, and an error logged while freeing it would fail TearDown().
    p->setClip(testaudio::tone(660, 2.0));
    EXPECT_FALSE(p->playing());
    first.reset();  // the player let go of it: its buffer is freed without complaint
    p->play();
    EXPECT_TRUE(p->playing());
}

TEST_F(Player, VolumeAndPitchStayInRange) {
    // One asked value goes to both setters, which clamp it to different ranges: 3 becomes volume 1
    // but stays pitch 3. NaN cannot be clamped by order, so it has fixed results, volume 0 and
    // pitch 1.
    struct Case {
        float asked;
        float volume;
        float pitch;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0.5f, 0.5f, 0.5f},
        {-1.f, 0.f, AudioPlayer::kMinPitch},
        {0.f, 0.f, AudioPlayer::kMinPitch},
        {1.f, 1.f, 1.f},
        {3.f, 1.f, 3.f},
        {100.f, 1.f, AudioPlayer::kMaxPitch},
        {nan, 0.f, 1.f},
    };
    AudioPlayer* p = makePlayer(testaudio::tone(440, 0.5));
    // Started first, so the setters are called on a sound that is already playing.
    p->play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        p->setVolume(c.asked);
        p->setPitch(c.asked);
        EXPECT_EQ(p->volume(), c.volume);
        EXPECT_EQ(p->pitch(), c.pitch);
    }
}

TEST_F(Player, DisablingStopsItAndADisabledPlayerDoesNotStart) {
    AudioPlayer* p = makePlayer(testaudio::tone(440, 2.0));
    p->play();
    p->object().setActive(false);
    EXPECT_FALSE(p->playing());
    p->play();
    EXPECT_FALSE(p->playing());
    EXPECT_TRUE(h.log().contains(LogLevel::Warning,
                                 "[Audio]: Cannot play a disabled player on \"speaker\""));
    // Swaps one way of being disabled for the other: the object is active again, but the component
    // itself is now off, and that must block play() too.
    p->object().setActive(true);
    p->setEnabled(false);
    p->play();
    EXPECT_FALSE(p->playing());
    p->setEnabled(true);
    p->play();
    EXPECT_TRUE(p->playing());
}

TEST_F(Player, ADestroyedPlayerFreesItsSourceAndLetsGoOfItsClip) {
    AudioClip::Ptr clip = testaudio::tone(440, 2.0);
    AudioPlayer* p = makePlayer(clip);
    p->play();
    destroy(&p->object());
    // A frame is stepped before counting, so that destruction put off until the frame runs has
    // happened as well. The count of 1 is then the test's own pointer.
    h.frames(1);
    EXPECT_EQ(clip.use_count(), 1);
}

// Needs no device, so it does not use the fixture.
TEST(Listener, OnlyOneIsInCharge) {
    testkit::Harness h;
    auto* first = SceneObject::create("camera")->addComponent<AudioListener>();
    EXPECT_EQ(AudioListener::active(), first);
    SceneObject::create("extra")->addComponent<AudioListener>();
    EXPECT_EQ(AudioListener::active(), first);
    EXPECT_TRUE(h.log().contains(LogLevel::Warning,
                                 "[Audio]: More than one audio listener; the one on \"extra\" is "
                                 "ignored"));
    first->object().setActive(false);
    // The ignored listener does not move up when the first is switched off, although its own
    // object is still active.
    EXPECT_EQ(AudioListener::active(), nullptr);
}

}  // namespace
}  // namespace gridlock
