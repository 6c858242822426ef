/*
 * Adds no component of its own: creation is handed to the settings object's Init(), and the
 * initialiser goes unused.
 */
#include "framework/startup/prefs_init_module.h"

namespace Kestrel {

void PrefsInitModule::CreateComponent(Initialiser&) {
    prefsSettings.Init();
}

}  // namespace Kestrel
