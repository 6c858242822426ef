#include "game/level/skin_templates.h"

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

}  // namespace Kestrel
