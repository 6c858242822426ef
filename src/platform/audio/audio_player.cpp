/*
 * Keeps a player's settings in its own fields and mirrors them to an OpenAL source that is made on
 * the first play(). Each setter stores its value and forwards it only if a source exists;
 * ensureSource() sends the whole set when it makes one. The source belongs to the device that was
 * open then, which calls releaseSource() on closing, so a later play() makes a fresh source on the
 * next device.
 */
#include "platform/audio/audio_player.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/audio_device.h"
#include "platform/audio/openal_call.h"
#include "platform/audio/openal_space.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace gridlock {

namespace {

// NaN needs its own test because std::clamp would hand it back unchanged. A NaN volume becomes 0
// and a NaN pitch becomes 1.
float clampOr(float value, float low, float high, float fallback) {
    if (std::isnan(value)) return fallback;
    return std::clamp(value, low, high);
}

}  // namespace

AudioPlayer::~AudioPlayer() {
    releaseSource();
}

void AudioPlayer::setClip(AudioClip::Ptr clip) {
    // The old clip must outlive the source's hold on its buffer.
    AudioClip::Ptr old = std::exchange(clip_, std::move(clip));
    if (source_) {
        // OpenAL rejects a buffer change on a playing or paused source, so it is stopped first.
        alSourceStop(source_);
        applyClip();
    }
}

void AudioPlayer::setVolume(float volume) {
    volume_ = clampOr(volume, 0.f, 1.f, 0.f);
    if (source_) alSourcef(source_, AL_GAIN, volume_);
}

void AudioPlayer::setPitch(float pitch) {
    pitch_ = clampOr(pitch, kMinPitch, kMaxPitch, 1.f);
    if (source_) alSourcef(source_, AL_PITCH, pitch_);
}

void AudioPlayer::setLoop(bool loop) {
    loop_ = loop;
    if (source_) alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
}

void AudioPlayer::setSpatial(bool spatial) {
    spatial_ = spatial;
    if (source_) applySpatial();
}

void AudioPlayer::play() {
    if (!enabled() || !object().activeInHierarchy()) {
        Log::warning("[Audio]: Cannot play a disabled player on \"" + object().name() + "\"");
        return;
    }
    if (!ensureSource()) return;
    // Playing a paused source would resume it; stopping first makes it start over.
    alSourceStop(source_);
    alSourcePlay(source_);
    alSucceeded("Playing on", object().name());
}

void AudioPlayer::stop() {
    if (source_) alSourceStop(source_);
}

void AudioPlayer::pause() {
    // Only a playing source is paused, so a stopped one cannot later be taken for a paused one by
    // resume().
    if (playing()) alSourcePause(source_);
}

void AudioPlayer::resume() {
    if (paused()) alSourcePlay(source_);
}

bool AudioPlayer::playing() const {
    return sourceState() == AL_PLAYING;
}

bool AudioPlayer::paused() const {
    return sourceState() == AL_PAUSED;
}

// Asks OpenAL each time rather than keeping a flag, since a source stops by itself when its clip
// ends. Without a source both playing() and paused() are false.
int AudioPlayer::sourceState() const {
    if (!source_) return AL_INITIAL;
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    return state;
}

void AudioPlayer::onDisabled() {
    stop();
}

void AudioPlayer::onLateFrame() {
    // A 2D player or an unmoved object costs no OpenAL call here.
    if (source_ && spatial_ && transform().version() != placedVersion_) applyPlacement();
}

bool AudioPlayer::ensureSource() {
    if (source_) return true;
    AudioDevice* device = AudioDevice::current();
    if (!device) {
        AudioDevice::noteMissing();
        return false;
    }
    // Clears older errors so that the check after alGenSources judges that call alone.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (!alSucceeded("Making a sound source for", object().name())) return false;
    source_ = source;
    device_ = device;
    // Registers for release when the device closes; releaseSource() undoes it, so the device's
    // list holds no player without a source.
    device->addPlayer(*this);
    alSourcef(source_, AL_GAIN, volume_);
    alSourcef(source_, AL_PITCH, pitch_);
    alSourcei(source_, AL_LOOPING, loop_ ? AL_TRUE : AL_FALSE);
    applySpatial();
    applyClip();
    return alSucceeded("Setting up the sound source of", object().name());
}

// Called by both the destructor and the closing device, in either order: the first call zeroes
// source_ and the second returns here.
void AudioPlayer::releaseSource() {
    if (!source_) return;
    ALuint source = source_;
    alSourceStop(source);
    // Detaches the buffer so that the source no longer keeps it from being deleted.
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
    alSucceeded("Freeing a sound source");
    source_ = 0;
    if (device_) device_->removePlayer(*this);
    device_ = nullptr;
}

void AudioPlayer::applyClip() {
    // 0 is OpenAL's "no buffer", used for no clip, a silent clip or a failed upload; playing such
    // a source ends at once.
    ALuint buffer = clip_ && device_ ? device_->bufferFor(*clip_) : 0;
    alSourcei(source_, AL_BUFFER, static_cast<ALint>(buffer));
}

void AudioPlayer::applySpatial() {
    if (spatial_) {
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_FALSE);
        // Sent at once because the version may be unchanged since the last placement, in which
        // case onLateFrame() would leave the source at the origin set for 2D.
        applyPlacement();
    } else {
        // At the listener itself: no distance, no direction.
        alSourcei(source_, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source_, AL_POSITION, 0.f, 0.f, 0.f);
    }
}

void AudioPlayer::applyPlacement() {
    glm::vec3 p = toOpenAlSpace(transform().position());
    alSource3f(source_, AL_POSITION, p.x, p.y, p.z);
    placedVersion_ = transform().version();
}

}  // namespace gridlock
