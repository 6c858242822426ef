#pragma once
// Plays the game's sounds and music through a small pool of players on the start-up object,
// applies the player's master volume and keeps the volume and vibration preferences in step
// with the settings store. One instance, made by Init (the audio start-up module); the rest
// is reached statically. The instance lives as long as the object that carries its players:
// when that object is gone (its engine closed), Init makes a new one.
//
// Sections: [set-up] [playing] [stopping and releasing] [custom players] [preferences]

#include <functional>
#include <memory>
#include <vector>

#include "framework/audio/audio_case.h"
#include "framework/audio/audio_settings.h"
#include "framework/audio/audio_type.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/scene_object.h"

namespace Kestrel {

class AudioController {
  public:
    // Forgets the class-wide state, as at process start. Every engine does it when it is
    // destroyed (platform/core/engine_lifetime.h); tests may call it between phases.
    static void WipeStatics();
    static constexpr int AUDIO_SOURCES_AMOUNT = 4;

    // --- [set-up] ---
    static void Init(std::shared_ptr<const AudioSettings> settings,
                     gridlock::SceneObject& targetSceneObject);
    // True between Init and the end of the object carrying the players.
    static bool Exists();
    // A kept "[AUDIO LISTENER]" object with the scene's listener, when there is none.
    static void CreateAudioListener();
    static gridlock::AudioPlayer* GetAudioSource();
    static gridlock::AudioPlayer* CreateAudioSourceObject(bool isCustom);
    static void SetSourceDefaultSettings(gridlock::AudioPlayer& source, AudioType type);

    // --- [playing] ---
    static void PlaySound(const gridlock::AudioClip::Ptr& clip, float volumePercentage = 1.f,
                          float pitch = 1.f);
    static void PlayMusic(const gridlock::AudioClip::Ptr& clip, float volumePercentage = 1.f);
    static void PlayRandomMusic();
    static std::shared_ptr<AudioCase> PlaySmartSound(const gridlock::AudioClip::Ptr& clip,
                                                     float volumePercentage = 1.f,
                                                     float pitch = 1.f);
    static std::shared_ptr<AudioCase> PlaySmartMusic(const gridlock::AudioClip::Ptr& clip,
                                                     float volumePercentage = 1.f,
                                                     float pitch = 1.f);
    static void AddSound(gridlock::AudioPlayer& source);
    static void AddMusic(gridlock::AudioPlayer& source);

    // --- [stopping and releasing] ---
    static void StopSound(gridlock::AudioPlayer& source, float fadeTime = 0.f);
    static void StopMusic(gridlock::AudioPlayer& source, float fadeTime = 0.f);
    static void StopStream(const std::shared_ptr<AudioCase>& audioCase, float fadeTime = 0.f);
    static void ReleaseMusic();
    static void ReleaseSounds();
    static void ReleaseCustomStreams();
    static void ReleaseStreams();

    // --- [custom players] ---
    static std::shared_ptr<AudioCaseCustom> GetCustomSource(bool autoRelease, AudioType audioType);
    static void ReleaseCustomSource(const std::shared_ptr<AudioCaseCustom>& audioCase,
                                    float fadeTime = 0.f);

    // --- [preferences] ---
    static void SetVolume(float volume);
    static void SetVolumeForAudioSources(float volume);
    static float GetVolume() { return volume; }
    static bool IsVibrationEnabled() { return vibrationState; }
    static void SetVibrationState(bool state);
    static bool IsAudioModuleEnabled();
    static bool IsVibrationModuleEnabled();
    static int AddOnVolumeChanged(std::function<void(float)> listener);
    static void RemoveOnVolumeChanged(int id);
    static int AddOnVibrationChanged(std::function<void(bool)> listener);
    static void RemoveOnVibrationChanged(int id);

    // Read-only views.
    static const std::vector<gridlock::AudioClip::Ptr>& MusicAudioClips() {
        return musicAudioClips;
    }
    static const AudioSettings::Sounds& Sounds() { return sounds; }
    static const AudioSettings::Music& Music() { return music; }
    static const AudioSettings::Vibrations& Vibrations() { return vibrations; }
    static gridlock::AudioListener* AudioListener() { return audioListener.get(); }
    // The instance's lists (tests, benchmarks).
    static const std::vector<gridlock::Ref<gridlock::AudioPlayer>>& AudioSources();
    static const std::vector<gridlock::Ref<gridlock::AudioPlayer>>& ActiveSounds();
    static const std::vector<gridlock::Ref<gridlock::AudioPlayer>>& ActiveMusic();

  private:
    using PlayerList = std::vector<gridlock::Ref<gridlock::AudioPlayer>>;

    static AudioController* Instance();
    // A player set up to play the clip (not started yet), or null without an instance.
    static gridlock::AudioPlayer* Prepare(const gridlock::AudioClip::Ptr& clip,
                                          float volumePercentage, float pitch, AudioType type);
    static void Stop(AudioType type, gridlock::AudioPlayer& source, float fadeTime);
    static void Release(PlayerList& list);

    gridlock::Ref<gridlock::SceneObject> targetSceneObject;
    PlayerList audioSources;
    PlayerList activeSounds;
    PlayerList activeMusic;
    PlayerList customSources;
    std::vector<std::shared_ptr<AudioCaseCustom>> activeCustomSourcesCases;

    static std::unique_ptr<AudioController> audioController;
    static bool vibrationState;
    static float volume;
    static std::vector<gridlock::AudioClip::Ptr> musicAudioClips;
    static AudioSettings::Sounds sounds;
    static AudioSettings::Music music;
    static AudioSettings::Vibrations vibrations;
    static gridlock::Ref<gridlock::AudioListener> audioListener;
};

}  // namespace Kestrel
