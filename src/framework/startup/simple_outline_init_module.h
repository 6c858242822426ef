#pragma once
// Hands the authored materials to the outline effect's shared settings.

#include <memory>

#include "framework/startup/init_module.h"
#include "platform/render/material.h"

namespace Kestrel {

class SimpleOutlineInitModule final : public InitModule {
  public:
    static constexpr RegisterModuleAttribute kRegisterModule{"Modules/Simple Outline"};

    SimpleOutlineInitModule() : InitModule("Simple Outline") {}
    void CreateComponent(Initialiser& initialiser) override;

    std::shared_ptr<gridlock::Material> fillMaterial;  // authored
    std::shared_ptr<gridlock::Material> maskMaterial;  // authored
};

}  // namespace Kestrel
