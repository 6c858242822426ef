/*
 * Runs each start-up phase as one pass over the authored list, skipping empty entries, so a
 * module's place decides its turn in both phases.
 */
#include "framework/startup/project_init_settings.h"

namespace Kestrel {

void ProjectInitSettings::Init(Initialiser& initialiser) {
    for (const std::unique_ptr<InitModule>& module : initModules)
        if (module) module->CreateComponent(initialiser);
}

void ProjectInitSettings::StartInit(Initialiser& initialiser) {
    for (const std::unique_ptr<InitModule>& module : initModules)
        if (module) module->StartInit(initialiser);
}

}  // namespace Kestrel
