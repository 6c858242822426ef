/*
 * Keeps one process-wide pair of materials behind static functions: the setter replaces both
 * together, the getters refer into the same pair, and the engine's wipe empties it.
 */
#include "framework/startup/simple_outline.h"
#include "platform/core/engine_lifetime.h"

namespace Kestrel {

namespace {
struct OutlineMaterials {
    std::shared_ptr<gridlock::Material> fill;
    std::shared_ptr<gridlock::Material> mask;
};

// Built on first use, so a call made while other statics are still being initialised finds it
// constructed.
OutlineMaterials& materials() {
    static OutlineMaterials m;
    return m;
}
}  // namespace

void SimpleOutline::SetMaterials(std::shared_ptr<gridlock::Material> fillMaterial,
                                 std::shared_ptr<gridlock::Material> maskMaterial) {
    materials() = {std::move(fillMaterial), std::move(maskMaterial)};
}

// The reference shows later SetMaterials calls and the wipe; copy the pointer to hold on to a
// material.
const std::shared_ptr<gridlock::Material>& SimpleOutline::FillMaterial() {
    return materials().fill;
}

const std::shared_ptr<gridlock::Material>& SimpleOutline::MaskMaterial() {
    return materials().mask;
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { materials() = {}; });
}  // namespace

}  // namespace Kestrel
