// The game's cues: which clip or length each plays, the sound and vibration gates, and the
// 0.07 s throttles of the coin, pop-in, shrink-away and short-vibration kinds.

#include <gtest/gtest.h>

#include "framework/audio/audio_rig.h"
#include "framework/audio/vibration.h"
#include "game/game_audio_controller.h"
#include "platform/core/time.h"

namespace Kestrel::audiotest {
namespace {

using Key = PrefsSettings::Key;

// Plays cues through GameAudioController on a rig whose clock the tests move by hand, then reads
// back which clips sound and which vibrations were requested. The constructor gives the rig its
// clips, adds the controller to a scene object and hooks the vibration listener; the tests call
// cues and step time on with At(). Times given to At() count from the end of the constructor's one
// second, so within a test they have to grow. Started() sees sounds that are still playing, so its
// counts hold only while the clips last.
class GameCues : public ::testing::Test {
  protected:
    GameCues() {
        auto settings = AudioRig::Settings();
        // A clip of its own per cue, so that what plays tells which cue it was.
        AudioSettings::Sounds& s = settings->sounds;
        s.buttonSound = Tone(1.0, 300);
        s.finishAudioClip = Tone(1.0, 310);
        s.obstacleHitAudioClip = Tone(1.0, 320);
        s.drivingAwayAudioClip = Tone(1.0, 330);
        s.finalCoinCollectClip = Tone(1.0, 340);
        s.bounceSpawnAudioClip = Tone(1.0, 350);
        s.bounceHideAudioClip = Tone(1.0, 360);
        s.hornShort = Tone(1.0, 370);
        rig.Init(settings);
        gridlock::SceneObject::create("Game")->addComponent<GameAudioController>();
        // The listener is static and captures this fixture, which is why the destructor clears it:
        // a later vibration would otherwise push into a destroyed vector.
        Vibration::requestListener = [this](const Vibration::Request& r) {
            vibrations.push_back(r.milliseconds);
        };
        rig.h().seconds(1.0);  // well clear of the stamps' start at 0
    }
    ~GameCues() override { Vibration::requestListener = nullptr; }

    static const AudioSettings::Sounds& Clips() { return AudioController::Sounds(); }
    // Sounds started so far with this clip (each holds its own player while it plays).
    static int Started(const gridlock::AudioClip::Ptr& clip) { return AudioRig::Playing(clip); }
    // Runs frames until the game clock reaches t seconds after the set-up's second.
    void At(double t) {
        // The tolerance absorbs rounding in the summed frame times. Without it a clock a hair
        // below the target would run one more frame and overshoot, which matters where a test sits
        // exactly on the 0.07 s limit. A time already reached runs no frame.
        while (gridlock::Time::time() + 1e-9 < 1.0 + t)
            rig.h().frames(1);
    }

    AudioRig rig{0.01};
    std::vector<std::int64_t> vibrations;
};

TEST_F(GameCues, EachCuePlaysItsOwnClipAtFullPercentage) {
    AudioController::SetVolume(0.5f);
    GameAudioController::PlayButtonAudio();
    GameAudioController::PlayFinishAudio();
    GameAudioController::PlayObstacleHitAudio();
    GameAudioController::PlayDrivingAwayAudio();
    GameAudioController::PlayFinalCoinCollect(1.2f);
    GameAudioController::PlayBounceSpawn(0.9f);
    GameAudioController::PlayBounceHide(0.8f);
    for (const auto* clip :
         {&Clips().buttonSound, &Clips().finishAudioClip, &Clips().obstacleHitAudioClip,
          &Clips().drivingAwayAudioClip, &Clips().finalCoinCollectClip,
          &Clips().bounceSpawnAudioClip, &Clips().bounceHideAudioClip})
        EXPECT_EQ(Started(*clip), 1) << (*clip)->name();
    for (const auto& p : AudioController::ActiveSounds()) {
        EXPECT_FLOAT_EQ(p->volume(), 0.5f) << "the master volume, no less";
        // Only the three cues that take an argument change the pitch; the other four must stay at
        // 1.
        const float expected = p->clip() == Clips().finalCoinCollectClip   ? 1.2f
                               : p->clip() == Clips().bounceSpawnAudioClip ? 0.9f
                               : p->clip() == Clips().bounceHideAudioClip  ? 0.8f
                                                                           : 1.f;
        EXPECT_FLOAT_EQ(p->pitch(), expected) << p->clip()->name();
    }
}

TEST_F(GameCues, TheHornIsTheHitNowAndTheHornATenthLaterOnAnotherPlayer) {
    GameAudioController::PlayHornShortAudio();
    EXPECT_EQ(Started(Clips().obstacleHitAudioClip), 1);
    EXPECT_EQ(Started(Clips().hornShort), 0);
    // 0.09 and 0.11 lie on either side of the 0.1 s delay, so the two checks pin the horn's start
    // between them.
    At(0.09);
    EXPECT_EQ(Started(Clips().hornShort), 0);
    At(0.11);
    EXPECT_EQ(Started(Clips().hornShort), 1);
    // Still one hit: the late horn neither cuts it off nor starts a second.
    EXPECT_EQ(Started(Clips().obstacleHitAudioClip), 1);
}

TEST_F(GameCues, PopInsCloserThanTheThrottleAreDropped) {
    // 0 plays, 0.05 is dropped, 0.10 is 0.10 s after the last accepted one and plays, 0.15 is
    // dropped and 0.20 plays. A dropped call must not move the stamp: if it did, the gap would
    // stay 0.05 s and only the first would sound.
    for (double t : {0.0, 0.05, 0.10, 0.15, 0.20}) {
        At(t);
        GameAudioController::PlayBounceSpawn(1.f);
    }
    EXPECT_EQ(Started(Clips().bounceSpawnAudioClip), 3) << "0, 0.10 and 0.20 play";
    At(0.27);
    GameAudioController::PlayBounceSpawn(1.f);
    EXPECT_EQ(Started(Clips().bounceSpawnAudioClip), 4) << "exactly 0.07 s later is accepted";
}

TEST_F(GameCues, EachKindHasItsOwnStamp) {
    GameAudioController::PlayFinalCoinCollect(0.75f);
    GameAudioController::PlayBounceSpawn(1.f);
    GameAudioController::PlayBounceHide(1.f);
    // The new pitch does not help the second coin, since the throttle goes by kind. The two other
    // kinds played in between do not reset it either.
    GameAudioController::PlayFinalCoinCollect(0.8f);
    EXPECT_EQ(Started(Clips().finalCoinCollectClip), 1) << "two coins in a frame play once";
    EXPECT_EQ(Started(Clips().bounceSpawnAudioClip), 1);
    EXPECT_EQ(Started(Clips().bounceHideAudioClip), 1);
}

TEST_F(GameCues, AtVolumeZeroNothingSoundsTheStampsStayAndVibrationsGoOn) {
    AudioController::SetVolume(0.f);
    GameAudioController::PlayButtonAudio();
    GameAudioController::PlayHornShortAudio();
    GameAudioController::PlayFinalCoinCollect(1.f);
    GameAudioController::VibrateShort();
    // Waits past 0.1 s so that the delayed half of the horn would have started by now if muting
    // had missed it.
    At(0.2);
    EXPECT_TRUE(AudioController::ActiveSounds().empty());
    EXPECT_EQ(vibrations, (std::vector<std::int64_t>{30}));
    AudioController::SetVolume(1.f);
    GameAudioController::PlayFinalCoinCollect(1.f);
    EXPECT_EQ(Started(Clips().finalCoinCollectClip), 1) << "the muted coin moved no stamp";
}

TEST_F(GameCues, SoundIsOnForAnyStoredVolumeButZero) {
    // The two checks disagree on so small a volume: the controller's own test lets it through
    // while the audio module counts as disabled. The button cue follows the first.
    PrefsSettings::SetFloat(Key::Volume, 0.00001f);
    EXPECT_TRUE(GameAudioController::SoundEnabled());
    EXPECT_FALSE(AudioController::IsAudioModuleEnabled());
    GameAudioController::PlayButtonAudio();
    EXPECT_EQ(Started(Clips().buttonSound), 1);
}

TEST_F(GameCues, VibrationOffStillPlaysSoundAndStillMovesTheVibrationStamp) {
    AudioController::SetVibrationState(false);
    GameAudioController::VibrateShort();
    GameAudioController::PlayObstacleHitAudio();
    EXPECT_TRUE(vibrations.empty());
    EXPECT_EQ(Started(Clips().obstacleHitAudioClip), 1);
    AudioController::SetVibrationState(true);
    // The state is on again here, yet the stamp set at 0 while it was off still blocks the call.
    At(0.03);
    GameAudioController::VibrateShort();
    EXPECT_TRUE(vibrations.empty()) << "dropped: within 0.07 s of the one asked for while off";
    // 0.08 s after the stamp at 0, but only 0.05 s after the dropped call, so passing here also
    // shows that a drop leaves the stamp alone.
    At(0.08);
    GameAudioController::VibrateShort();
    EXPECT_EQ(vibrations, (std::vector<std::int64_t>{30}));
}

TEST_F(GameCues, TheLevelFinishVibrationHasNoThrottle) {
    GameAudioController::VibrateShort();
    GameAudioController::VibrateLevelFinish();
    GameAudioController::VibrateLevelFinish();
    EXPECT_EQ(vibrations, (std::vector<std::int64_t>{30, 300, 300}));
}

TEST_F(GameCues, TheFirstFrameAppliesTheStoredVolume) {
    AudioController::PlaySound(Clips().buttonSound);
    // Written after the sound has started, so the new volume must also reach a sound already
    // playing. The fixture's controller has had its first frame, hence the second one.
    PrefsSettings::SetFloat(Key::Volume, 0.3f);
    gridlock::SceneObject::create("Second Game")->addComponent<GameAudioController>();
    rig.h().frames(1);
    EXPECT_FLOAT_EQ(AudioController::GetVolume(), 0.3f);
    EXPECT_FLOAT_EQ(AudioController::ActiveSounds().back()->volume(), 0.3f);
}

}  // namespace
}  // namespace Kestrel::audiotest
