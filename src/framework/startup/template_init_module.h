#pragma once
// Copies authored templates under the start-up object, so that what they build lives for the
// whole run.

#include <memory>
#include <vector>

#include "framework/startup/init_module.h"
#include "platform/core/template.h"

namespace Kestrel {

class TemplateInitModule final : public InitModule {
  public:
    static constexpr RegisterModuleAttribute kRegisterModule{
        "Helpers/Custom Template Initialization"};

    TemplateInitModule() : InitModule("Custom Template Initialization") {}
    // Each template in order is built and re-parented under the start-up object, keeping its
    // world placement; an empty entry is skipped with an error.
    void CreateComponent(Initialiser& initialiser) override;

    std::vector<std::shared_ptr<const gridlock::Template>> templates;  // authored
};

}  // namespace Kestrel
