/*
 * Shares the two authored materials with the outline settings; the module keeps its own
 * references.
 */
#include "framework/startup/simple_outline_init_module.h"

#include "framework/startup/simple_outline.h"

namespace Kestrel {

void SimpleOutlineInitModule::CreateComponent(Initialiser&) {
    SimpleOutline::SetMaterials(fillMaterial, maskMaterial);
}

}  // namespace Kestrel
