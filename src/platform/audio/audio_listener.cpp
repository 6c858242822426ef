/*
 * Copies the transform of the listener in charge to OpenAL's single listener. Enabling claims the
 * g_active slot and places at once; after that the late frame step sends the placement again only
 * when the transform's version or the open device has changed. Without a device nothing is sent,
 * and the first late frame with one catches up.
 */
#include "platform/audio/audio_listener.h"

#include <AL/al.h>

#include "platform/audio/audio_device.h"
#include "platform/audio/openal_call.h"
#include "platform/audio/openal_space.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace gridlock {

namespace {
AudioListener* g_active = nullptr;
}

AudioListener::~AudioListener() {
    if (g_active == this) g_active = nullptr;
}

AudioListener* AudioListener::active() {
    return g_active;
}

void AudioListener::onEnabled() {
    if (g_active && g_active != this) {
        Log::warning("[Audio]: More than one audio listener; the one on \"" + object().name() +
                     "\" is ignored");
        return;
    }
    g_active = this;
    // Device serials start at 1, so 0 matches none and forces a new placement even if place()
    // finds no device now.
    placedDevice_ = 0;
    place();
}

void AudioListener::onDisabled() {
    if (g_active == this) g_active = nullptr;
}

void AudioListener::onLateFrame() {
    if (g_active != this) return;
    const AudioDevice* device = AudioDevice::current();
    if (!device) return;
    if (device->serial() != placedDevice_ || transform().version() != placedVersion_) place();
}

void AudioListener::place() {
    const AudioDevice* device = AudioDevice::current();
    if (!device) return;
    glm::vec3 p = toOpenAlSpace(transform().position());
    glm::vec3 at = toOpenAlSpace(transform().forward());
    glm::vec3 up = toOpenAlSpace(transform().up());
    // OpenAL takes the facing direction and the up direction as six floats in one array.
    const ALfloat orientation[] = {at.x, at.y, at.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
    alSucceeded("Placing the audio listener");
    // Recorded only after sending, so an early return above leaves the placement due.
    placedVersion_ = transform().version();
    placedDevice_ = device->serial();
}

}  // namespace gridlock
