/*
 * Hands the authored audio settings to the audio controller and then starts the music if asked.
 */
#include "framework/startup/audio_controller_init_module.h"

#include "framework/audio/audio_controller.h"
#include "framework/startup/initialiser.h"
#include "platform/core/asset_folder.h"

namespace Kestrel {

void AudioControllerInitModule::CreateComponent(Initialiser& initialiser) {
    std::shared_ptr<AudioSettings> settings;
    if (!audioSettings.empty())
        settings = AudioSettings::Load(gridlock::AssetFolder::root(), audioSettings);
    // With no path authored, settings is still null here and Init runs all the same.
    AudioController::Init(settings, initialiser.object());
    if (playRandomMusic) AudioController::PlayRandomMusic();
}

}  // namespace Kestrel
