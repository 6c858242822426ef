#pragma once
// A handle on one playing player, from AudioController::PlaySmartSound / PlaySmartMusic
// (AudioCase) or GetCustomSource (AudioCaseCustom, a player reserved for its holder).
// Handles are shared: a case held by a routine or a tween stays valid while they run.

#include <memory>

#include "framework/audio/audio_type.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_player.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "tween/tween_types.h"

namespace Kestrel {

class AudioCase : public std::enable_shared_from_this<AudioCase> {
  public:
    // Sets the player's clip.
    AudioCase(gridlock::AudioClip::Ptr clip, gridlock::AudioPlayer* source, AudioType type);
    virtual ~AudioCase() = default;
    AudioCase(const AudioCase&) = delete;
    AudioCase& operator=(const AudioCase&) = delete;

    virtual void Play();
    // Stops the player and the wait for its end.
    void Stop();
    // Calls `callback` once the clip's length in game seconds has passed, counted from now.
    std::shared_ptr<AudioCase> OnComplete(SimpleCallback callback);
    // Tweens the player's volume to `value` over `time` seconds; with `stop`, stops it at the end.
    void FadeOut(float value, float time, bool stop);
    void FadeIn(float value, float time);

    gridlock::AudioPlayer* Source() const { return source.get(); }
    AudioType Type() const { return type; }

    gridlock::Ref<gridlock::AudioPlayer> source;
    AudioType type;
    SimpleCallback onAudioEnded;
    gridlock::RoutineId endRoutine;
};

class AudioCaseCustom final : public AudioCase {
  public:
    AudioCaseCustom(gridlock::AudioClip::Ptr clip, gridlock::AudioPlayer* source, AudioType type,
                    bool autoRelease);

    void Play() override;
    // Sets the clip, then plays.
    void Play(gridlock::AudioClip::Ptr clip);
    void SetSourceTypeDefaultSettings(AudioType audioType);
    void ReleaseCustomSource(float fadeTime = 0.f);

    bool autoRelease;
};

}  // namespace Kestrel
