/*
 * Wraps one audio player in a handle that can start, stop and fade it and report the end of its
 * clip. The end is not read from the player: a routine waits for the clip's length and then calls
 * the stored callback. The player is held by a reference that is tested before use, so these calls
 * do nothing to a player that is gone.
 */
#include "framework/audio/audio_case.h"

#include "framework/audio/audio_controller.h"
#include "tween/tween.h"
#include "tween/tween_case.h"
#include "tween/tween_kinds_audio.h"

namespace Kestrel {

namespace {

// Holds the case weakly, so waiting does not keep it alive; if its last owner lets go first, the
// callback is not called.
gridlock::Routine WaitForEnd(std::weak_ptr<AudioCase> audioCase, double seconds) {
    co_await gridlock::WaitSeconds(seconds);
    if (auto held = audioCase.lock()) {
        // Cleared before the callback, which may call OnComplete or Stop and would otherwise stop
        // the routine it is running in.
        held->endRoutine = {};
        if (held->onAudioEnded) held->onAudioEnded();
    }
}

}  // namespace

AudioCase::AudioCase(gridlock::AudioClip::Ptr clip, gridlock::AudioPlayer* player,
                     AudioType audioType)
    : source(player), type(audioType) {
    if (player) player->setClip(std::move(clip));
}

void AudioCase::Play() {
    if (source) source->play();
}

void AudioCase::Stop() {
    if (source) source->stop();
    if (endRoutine) {
        Tween::StopRoutine(endRoutine);
        endRoutine = {};
    }
}

std::shared_ptr<AudioCase> AudioCase::OnComplete(SimpleCallback callback) {
    onAudioEnded = std::move(callback);
    // One wait per case: a second call replaces the callback and starts the time afresh.
    if (endRoutine) Tween::StopRoutine(endRoutine);
    const gridlock::AudioClip* clip = source && source->clip() ? source->clip().get() : nullptr;
    // The case must be owned by a shared_ptr here. Without a clip the wait is 0 seconds.
    endRoutine = Tween::StartRoutine(WaitForEnd(weak_from_this(), clip ? clip->length() : 0.0));
    return shared_from_this();
}

void AudioCase::FadeOut(float value, float time, bool stop) {
    if (!source) return;
    TweenCasePtr fade = TweenExtensions::DOVolume(*source, value, time);
    if (stop && fade) {
        // The tween captures the player rather than the case, so the stop still happens when the
        // case has been dropped during the fade.
        gridlock::Ref<gridlock::AudioPlayer> player = source;
        fade->OnComplete([player] {
            if (player) player->stop();
        });
    }
}

void AudioCase::FadeIn(float value, float time) {
    if (source) TweenExtensions::DOVolume(*source, value, time);
}

AudioCaseCustom::AudioCaseCustom(gridlock::AudioClip::Ptr clip, gridlock::AudioPlayer* player,
                                 AudioType audioType, bool release)
    : AudioCase(std::move(clip), player, audioType), autoRelease(release) {}

void AudioCaseCustom::Play() {
    AudioCase::Play();
}

void AudioCaseCustom::Play(gridlock::AudioClip::Ptr clip) {
    if (!source) return;
    source->setClip(std::move(clip));
    source->play();
}

void AudioCaseCustom::SetSourceTypeDefaultSettings(AudioType audioType) {
    if (source) AudioController::SetSourceDefaultSettings(*source, audioType);
}

void AudioCaseCustom::ReleaseCustomSource(float fadeTime) {
    AudioController::ReleaseCustomSource(
        std::static_pointer_cast<AudioCaseCustom>(shared_from_this()), fadeTime);
}

}  // namespace Kestrel
