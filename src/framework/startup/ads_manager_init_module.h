#pragma once
// The ad orchestrator's entry in the start-up list. The orchestrator lives in the game scene
// and sets itself up; the fields are carried for the authoring tool only.

#include <string>

#include "framework/startup/init_module.h"

namespace Kestrel {

class AdsManagerInitModule final : public InitModule {
  public:
    static constexpr RegisterModuleAttribute kRegisterModule{"Services/Ads Manager"};

    AdsManagerInitModule() : InitModule("Ads Manager") {}
    void CreateComponent(Initialiser&) override {}

    // Authored.
    std::string settings;
    std::string dummyCanvasTemplate;
    std::string gdprTemplate;
    bool loadAdOnStart = true;
};

}  // namespace Kestrel
