#pragma once
// The authored start-up list: the modules in run order. Read from assets/startup/modules.json
// (module_list_loader.h); shared by every start-up object that names it.

#include <memory>
#include <vector>

#include "framework/startup/init_module.h"

namespace Kestrel {

class ProjectInitSettings {
  public:
    std::vector<std::unique_ptr<InitModule>> initModules;

    const std::vector<std::unique_ptr<InitModule>>& InitModules() const { return initModules; }

    // CreateComponent on every module, in list order.
    void Init(Initialiser& initialiser);
    // StartInit on every module, in list order.
    void StartInit(Initialiser& initialiser);
};

}  // namespace Kestrel
