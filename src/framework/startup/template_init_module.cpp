/*
 * Builds a copy of each usable template and hangs it under the start-up object; an unusable entry
 * is logged and passed over, so the rest still build.
 */
#include "framework/startup/template_init_module.h"

#include "framework/startup/initialiser.h"
#include "platform/core/log.h"

namespace Kestrel {

void TemplateInitModule::CreateComponent(Initialiser& initialiser) {
    for (const std::shared_ptr<const gridlock::Template>& entry : templates) {
        // Covers both an empty pointer and a template that reports itself invalid, before anything
        // is instantiated.
        if (!entry || !entry->valid()) {
            gridlock::Log::error("[Initialiser]: Custom template can't be null!");
            continue;
        }
        gridlock::SceneObject* copy = entry->instantiate();
        copy->transform().setParent(&initialiser.transform(), true);
    }
}

}  // namespace Kestrel
