#include "framework/startup/audio_controller_seam.h"

#include "framework/startup/initialiser.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace Kestrel::AudioControllerSeam {

namespace {
gridlock::Ref<gridlock::SceneObject>& targetObject() {
    static gridlock::Ref<gridlock::SceneObject> target;
    return target;
}
}  // namespace

void Create(Initialiser& initialiser, const std::string& audioSettings) {
    (void)audioSettings;  // read by the audio controller once it exists
    targetObject() = &initialiser.object();
}

void PlayRandomMusic() {
    // No audio controller yet, hence no music list: nothing to choose from.
}

void CreateAudioListener() {
    if (gridlock::AudioListener::active()) return;
    gridlock::SceneObject* target = targetObject().get();
    if (!target) target = Initialiser::InitialiserSceneObject();
    if (!target || target->getComponent<gridlock::AudioListener>()) return;
    target->addComponent<gridlock::AudioListener>();
}

}  // namespace Kestrel::AudioControllerSeam
