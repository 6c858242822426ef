// The audio controller: its player pool, the master volume and the percentage, stopping with
// and without fades, custom players, cases that tell when their clip ends, and the two
// preferences with their events.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "audio_rig.h"
#include "platform/core/log.h"

namespace Kestrel::audiotest {
namespace {

using gridlock::AudioPlayer;
using gridlock::LogLevel;
using Key = PrefsSettings::Key;

// The rig prepares the engine but does not start the controller, so each test calls Init itself
// and can first set preferences or choose to pass no settings. The log is declared after the rig,
// so it starts once the rig is built and ends before the rig is taken down.
class AudioControllerTest : public ::testing::Test {
  protected:
    AudioRig rig;
    gridlock::LogCapture log;
};

TEST_F(AudioControllerTest, InitMakesFourPlayersOnTheStartupObjectAndReadsThePreferences) {
    // Set before Init, which reads them; the four players must start at 0.6 without any call to
    // SetVolume.
    PrefsSettings::SetFloat(Key::Volume, 0.6f);
    PrefsSettings::SetBool(Key::Vibration, false);
    rig.Init();
    EXPECT_TRUE(AudioController::Exists());
    ASSERT_EQ(AudioController::AudioSources().size(), 4u);
    std::vector<AudioPlayer*> players;
    // The pool's players are components of the startup object, so the object and AudioSources must
    // agree on four.
    rig.startupObject().getComponents<AudioPlayer>(players);
    EXPECT_EQ(players.size(), 4u);
    for (AudioPlayer* p : players) {
        EXPECT_FALSE(p->loop());
        EXPECT_FALSE(p->spatial());
        EXPECT_FLOAT_EQ(p->volume(), 0.6f);
    }
    EXPECT_FLOAT_EQ(AudioController::GetVolume(), 0.6f);
    EXPECT_FALSE(AudioController::IsVibrationEnabled());
    // The rig's settings fill one music field, so the list has one clip.
    ASSERT_EQ(AudioController::MusicAudioClips().size(), 1u);
    EXPECT_EQ(AudioController::Vibrations().longVibration, 300);

    // A second Init must leave the running controller alone and say so. Were it to build the pool
    // again, there would be eight players.
    rig.Init();
    EXPECT_TRUE(log.contains(LogLevel::Info, "[Audio Controller]: Module already exists!"));
    EXPECT_EQ(AudioController::AudioSources().size(), 4u);
}

// Callers need not ask whether the controller exists. After a failed Init the play calls return
// quietly, PlaySmartSound gives null, and the list of active sounds can still be read and is
// empty.
TEST_F(AudioControllerTest, WithoutSettingsThereIsNoControllerAndPlayingDoesNothing) {
    rig.Init(nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "[AudioController]: Audio Settings is NULL! Please assign audio "
                             "settings scriptable on Audio Controller script."));
    EXPECT_FALSE(AudioController::Exists());
    AudioController::PlaySound(Tone(0.1));
    AudioController::PlayRandomMusic();
    EXPECT_EQ(AudioController::PlaySmartSound(Tone(0.1)), nullptr);
    EXPECT_TRUE(AudioController::ActiveSounds().empty());
}

TEST_F(AudioControllerTest, AFifthOverlappingSoundMakesAFifthPlayerThatStays) {
    rig.Init();
    auto clip = Tone(0.5);
    // One clip for all five sounds lets Playing count them together. Four take the players made by
    // Init, and the fifth finds none idle.
    for (int i = 0; i < 5; ++i)
        AudioController::PlaySound(clip);
    EXPECT_EQ(AudioController::AudioSources().size(), 5u);
    EXPECT_EQ(AudioRig::Playing(clip), 5);
    // 0.6 s is past the end of the 0.5 s clip, so all five players are idle again and the next
    // sound has to reuse one.
    rig.h().seconds(0.6);
    EXPECT_EQ(AudioRig::Playing(clip), 0) << "every sound ended with its clip";
    AudioController::PlaySound(clip);
    EXPECT_EQ(AudioController::AudioSources().size(), 5u) << "the pool never shrinks";
    EXPECT_EQ(AudioController::AudioSources()[0]->clip(), clip) << "the first idle player";
}

TEST_F(AudioControllerTest, TheMasterVolumeAppliesToNewSoundsAndTheModuleTestHasItsMargin) {
    rig.Init();
    // Each case gives the volume to set, the volume the new sound must have, and whether the
    // module counts as enabled. 0.00005 is still enabled while 0 is not, so the test for silence
    // must not swallow such a small volume.
    struct Case {
        float volume;
        float played;
        bool enabled;
    };
    for (const Case& c :
         {Case{0.f, 0.f, false}, Case{0.00005f, 0.00005f, true}, Case{0.8f, 0.8f, true}}) {
        AudioController::SetVolume(c.volume);
        AudioController::PlaySound(Tone(0.2), 1.f, 1.f);
        // The newest sound is at the back of the list.
        AudioPlayer* p = AudioController::ActiveSounds().back().get();
        EXPECT_FLOAT_EQ(p->volume(), c.played) << c.volume;
        EXPECT_EQ(AudioController::IsAudioModuleEnabled(), c.enabled) << c.volume;
        EXPECT_FLOAT_EQ(PrefsSettings::GetFloat(Key::Volume), c.volume);
        // Longer than the 0.2 s clip, so the sound is over before the next case begins.
        rig.h().seconds(0.3);
    }
}

// The percentage is multiplied in once, when the sound starts: 0.8 * 0.5 = 0.4. SetVolume then
// writes the master volume itself to the playing player, which gives 1 and not 0.5.
TEST_F(AudioControllerTest, ThePercentageIsNotKeptAfterSetVolume) {
    rig.Init();
    std::vector<float> heard;
    const int id = AudioController::AddOnVolumeChanged([&heard](float v) { heard.push_back(v); });
    AudioController::SetVolume(0.8f);
    AudioController::PlaySound(Tone(1.0), 0.5f, 1.5f);
    AudioPlayer* p = AudioController::ActiveSounds().back().get();
    EXPECT_FLOAT_EQ(p->volume(), 0.4f);
    EXPECT_FLOAT_EQ(p->pitch(), 1.5f);
    AudioController::SetVolume(1.f);
    EXPECT_FLOAT_EQ(p->volume(), 1.f);
    EXPECT_EQ(heard, (std::vector<float>{0.8f, 1.f}));
    // The id returned when the listener was added is what removes it. The later change to 0.5 must
    // not reach it, so it has still heard two values.
    AudioController::RemoveOnVolumeChanged(id);
    AudioController::SetVolume(0.5f);
    EXPECT_EQ(heard.size(), 2u);
}

// The null clip is logged, but the sound still takes a player and enters the active list, so code
// reading that list can meet a player without a clip.
TEST_F(AudioControllerTest, AMissingClipIsReportedAndTheCallGoesOn) {
    rig.Init();
    AudioController::PlaySound(nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "[AudioController]: Audio clip is null"));
    EXPECT_EQ(AudioController::ActiveSounds().size(), 1u);
}

TEST_F(AudioControllerTest, MusicLoopsFromPlayRandomMusic) {
    rig.Init();
    AudioController::PlayRandomMusic();
    ASSERT_EQ(AudioController::ActiveMusic().size(), 1u);
    AudioPlayer* music = AudioController::ActiveMusic()[0].get();
    EXPECT_TRUE(music->loop());
    // With one music clip in the settings, the random choice has one possible result.
    EXPECT_EQ(music->clip(), AudioController::Music().gameMusic);
    rig.h().seconds(5.0);
    EXPECT_TRUE(music->playing()) << "still playing after more than twice its 2 s";
    // A sound after music takes another player and does not loop.
    AudioController::PlaySound(Tone(0.1));
    EXPECT_FALSE(AudioController::ActiveSounds().back()->loop());
    EXPECT_TRUE(music->playing());
}

TEST_F(AudioControllerTest, StoppingIsAtOnceOrAfterAFadeAndIgnoresPlayersNotActive) {
    rig.Init();
    AudioController::PlaySound(Tone(2.0));
    AudioPlayer* sound = AudioController::ActiveSounds().back().get();
    // StopMusic looks among the active music alone, so a player of the other kind keeps playing.
    AudioController::StopMusic(*sound);  // not music: nothing happens
    EXPECT_TRUE(sound->playing());
    AudioController::StopSound(*sound, 0.5f);
    // Halfway through the 0.5 s fade. The volume started at 1, and the limit of 0.75 shows it
    // falling without fixing the exact curve. The sound stays in the active list until the fade is
    // over.
    rig.h().seconds(0.25);
    EXPECT_TRUE(sound->playing());
    EXPECT_LT(sound->volume(), 0.75f);
    EXPECT_EQ(AudioController::ActiveSounds().size(), 1u);
    // 0.25 + 0.3 = 0.55 s, just past the end of the fade.
    rig.h().seconds(0.3);
    EXPECT_FALSE(sound->playing());
    EXPECT_TRUE(AudioController::ActiveSounds().empty());

    AudioController::PlaySound(Tone(2.0));
    // Fetched again, since the new sound need not be on the player used before.
    sound = AudioController::ActiveSounds().back().get();
    AudioController::StopSound(*sound);
    EXPECT_FALSE(sound->playing());
    // Stopping at once also takes the clip off the player, unlike the faded release of a custom
    // player further down.
    EXPECT_EQ(sound->clip(), nullptr);
    AudioController::StopSound(*sound, 0.2f);  // no longer active: nothing
    rig.h().seconds(0.3);
    EXPECT_TRUE(AudioController::ActiveSounds().empty());
}

TEST_F(AudioControllerTest, ReleasingStopsAndForgetsEveryStream) {
    rig.Init();
    AudioController::PlayRandomMusic();
    AudioController::PlaySound(Tone(1.0));
    AudioController::PlaySound(Tone(1.0));
    // The first argument decides what ReleaseStreams does with the case: with true it is stopped
    // and given back, with false it stays with its holder. The second picks the default settings,
    // and music's include looping.
    auto kept = AudioController::GetCustomSource(false, AudioType::Sound);
    auto released = AudioController::GetCustomSource(true, AudioType::Music);
    kept->Play(Tone(1.0));
    released->Play(Tone(1.0));
    EXPECT_TRUE(released->Source()->loop()) << "music's default settings";
    AudioController::ReleaseStreams();
    EXPECT_TRUE(AudioController::ActiveMusic().empty());
    EXPECT_TRUE(AudioController::ActiveSounds().empty());
    EXPECT_FALSE(released->Source()->playing());
    EXPECT_TRUE(kept->Source()->playing()) << "only auto-release cases go";
    for (const auto& p : AudioController::AudioSources())
        EXPECT_FALSE(p->playing());
    // The released player is idle again and is the next custom one handed out.
    auto next = AudioController::GetCustomSource(true, AudioType::Sound);
    // Asked for as a sound, yet given the player that music had: idle custom players are shared
    // between the two types. The kept one is still reserved and must not be handed out.
    EXPECT_EQ(next->Source(), released->Source());
}

TEST_F(AudioControllerTest, CustomPlayersAreReservedAndComeBackAfterAFade) {
    rig.Init();
    auto audioCase = AudioController::GetCustomSource(false, AudioType::Sound);
    ASSERT_TRUE(audioCase);
    AudioPlayer* player = audioCase->Source();
    // A custom player must be absent from the shared list, or an ordinary PlaySound could take it
    // from its holder.
    EXPECT_EQ(std::count_if(AudioController::AudioSources().begin(),
                            AudioController::AudioSources().end(),
                            [player](const auto& p) { return p.get() == player; }),
              0)
        << "not one of the shared players";
    auto clip = Tone(2.0);
    audioCase->Play(clip);
    EXPECT_TRUE(player->playing());
    AudioController::StopStream(audioCase, 0.4f);
    // Half of the 0.4 s fade. The next step brings the total to 0.5 s, when the player must have
    // stopped and be free.
    rig.h().seconds(0.2);
    EXPECT_TRUE(player->playing()) << "fading";
    rig.h().seconds(0.3);
    EXPECT_FALSE(player->playing());
    EXPECT_EQ(player->clip(), clip) << "a faded release keeps its clip";
    // The same player comes back, so a release returns it for reuse and no new one is made.
    EXPECT_EQ(AudioController::GetCustomSource(false, AudioType::Sound)->Source(), player);
}

TEST_F(AudioControllerTest, ACaseTellsWhenItsClipHasPlayedAndStopEndsTheWait) {
    rig.Init();
    int ended = 0;
    auto audioCase = AudioController::PlaySmartSound(Tone(0.5));
    ASSERT_TRUE(audioCase);
    EXPECT_EQ(AudioController::ActiveSounds().size(), 1u);
    audioCase->OnComplete([&ended] { ++ended; });
    // The clip lasts 0.5 s. The callback must be silent at 0.45 s and have run once by 0.55 s.
    rig.h().seconds(0.45);
    EXPECT_EQ(ended, 0);
    rig.h().seconds(0.1);
    EXPECT_EQ(ended, 1);

    auto second = AudioController::PlaySmartMusic(Tone(0.5));
    second->OnComplete([&ended] { ++ended; });
    // Stop cancels the wait, so the count stays at 1 even after a full second, twice the clip's
    // length. The case remains in the active music list all the same.
    second->Stop();
    rig.h().seconds(1.0);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(AudioController::ActiveMusic().size(), 1u);
}

TEST_F(AudioControllerTest, VibrationStateIsStoredAndAnnounced) {
    rig.Init();
    std::vector<bool> heard;
    AudioController::AddOnVibrationChanged([&heard](bool v) { heard.push_back(v); });
    AudioController::SetVibrationState(false);
    EXPECT_FALSE(AudioController::IsVibrationEnabled());
    EXPECT_FALSE(AudioController::IsVibrationModuleEnabled());
    // The preference is stored as the text "True" or "False" with a capital, under the key with
    // its "settings_" prefix. Changing either would lose the values already saved.
    EXPECT_EQ(gridlock::Preferences::getString("settings_Vibration"), "False");
    AudioController::SetVibrationState(true);
    EXPECT_EQ(gridlock::Preferences::getString("settings_Vibration"), "True");
    EXPECT_EQ(heard, (std::vector<bool>{false, true}));
}

// Init is not called here: the listener does not depend on the controller. The second call must
// keep the first listener, which is also the one the engine uses as active.
TEST_F(AudioControllerTest, TheListenerIsMadeOnceAndKept) {
    AudioController::CreateAudioListener();
    gridlock::AudioListener* listener = AudioController::AudioListener();
    ASSERT_TRUE(listener);
    EXPECT_EQ(listener->object().name(), "[AUDIO LISTENER]");
    AudioController::CreateAudioListener();
    EXPECT_EQ(AudioController::AudioListener(), listener);
    EXPECT_EQ(gridlock::AudioListener::active(), listener);
}

}  // namespace
}  // namespace Kestrel::audiotest
