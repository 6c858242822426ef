#include "game/level/skin_templates.h"
#include "platform/core/engine_lifetime.h"

namespace Kestrel {

namespace {
SelectedSkins::Provider& provider() {
    static SelectedSkins::Provider p;
    return p;
}
}  // namespace

void SelectedSkins::SetProvider(Provider p) {
    provider() = std::move(p);
}

const gridlock::Template* SelectedSkins::Get(Tab tab) {
    return provider() ? provider()(tab) : nullptr;
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { provider() = nullptr; });
}  // namespace

}  // namespace Kestrel
