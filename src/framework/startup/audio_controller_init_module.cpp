#include "framework/startup/audio_controller_init_module.h"

#include "framework/startup/audio_controller_seam.h"

namespace Kestrel {

void AudioControllerInitModule::CreateComponent(Initialiser& initialiser) {
    AudioControllerSeam::Create(initialiser, audioSettings);
    if (playRandomMusic) AudioControllerSeam::PlayRandomMusic();
}

}  // namespace Kestrel
