#pragma once
// Makes its settings asset the live typed settings store and loads the stored values.

#include "framework/settings/prefs_settings.h"
#include "framework/startup/init_module.h"

namespace Kestrel {

class PrefsInitModule final : public InitModule {
  public:
    static constexpr RegisterModuleAttribute kRegisterModule{"Core/Prefs Settings"};

    PrefsInitModule() : InitModule("Prefs Settings") {}
    void CreateComponent(Initialiser& initialiser) override;

    PrefsSettings prefsSettings;  // authored (the settings asset); live once created
};

}  // namespace Kestrel
