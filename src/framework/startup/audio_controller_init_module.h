#pragma once
// Creates the audio controller on the start-up object and, unless told not to, starts one
// music clip chosen at random. Needs the settings store: list it after PrefsInitModule.

#include <string>

#include "framework/startup/init_module.h"

namespace Kestrel {

class AudioControllerInitModule final : public InitModule {
  public:
    static constexpr RegisterModuleAttribute kRegisterModule{"Core/Audio Controller"};

    AudioControllerInitModule() : InitModule("Audio Controller") {}
    void CreateComponent(Initialiser& initialiser) override;

    std::string audioSettings;  // authored: the audio settings asset, under the asset folder
    bool playRandomMusic = true;
};

}  // namespace Kestrel
