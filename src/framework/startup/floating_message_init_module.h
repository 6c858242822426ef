#pragma once
// Places a copy of the message window's canvas under the start-up object and makes it the
// global message window.

#include <memory>

#include "framework/startup/init_module.h"
#include "platform/core/template.h"

namespace Kestrel {

class FloatingMessageInitModule final : public InitModule {
  public:
    static constexpr RegisterModuleAttribute kRegisterModule{"Modules/Floating Message"};

    FloatingMessageInitModule() : InitModule("Floating Message") {}
    void CreateComponent(Initialiser& initialiser) override;

    // Authored: a canvas template carrying a FloatingMessage component.
    std::shared_ptr<const gridlock::Template> canvas;
};

}  // namespace Kestrel
