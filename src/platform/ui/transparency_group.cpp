/*
 * Works out what an object inherits from the groups above it: both queries climb from the object
 * itself through its parents and skip inactive or disabled groups.
 */
#include "platform/ui/transparency_group.h"

#include <algorithm>

#include "platform/core/scene_object.h"

namespace gridlock {

void TransparencyGroup::setAlpha(float a) {
    alpha_ = std::clamp(a, 0.f, 1.f);
}

float TransparencyGroup::alphaAt(const SceneObject& object) {
    float a = 1.f;
    for (const SceneObject* o = &object; o; o = o->parentObject())
        if (auto* g = o->getComponent<TransparencyGroup>(); g && g->isActiveAndEnabled())
            a *= g->alpha();
    // Stays 1 with no live group; two nested groups at 0.5 give 0.25.
    return a;
}

bool TransparencyGroup::interactableAt(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parentObject())
        if (auto* g = o->getComponent<TransparencyGroup>();
            g && g->isActiveAndEnabled() && !g->interactable())
            return false;
    return true;
}

}  // namespace gridlock
