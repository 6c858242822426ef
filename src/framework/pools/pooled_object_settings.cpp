/*
 * Records what a caller wants done to a member, without touching any scene object. A transform or
 * parent setter writes its value and its flag together, so a value left at its default can be told
 * from one chosen on purpose. World and local variants have separate flags, and setting one does
 * not clear the other.
 */
#include "framework/pools/pooled_object_settings.h"

namespace Kestrel {

PooledObjectSettings::PooledObjectSettings(bool activateObject, bool useHierarchy)
    : activate(activateObject), useActiveOnHierarchy(useHierarchy) {}

// Has no apply flag, since activation is a yes-or-no choice that holds a meaningful value from
// construction.
PooledObjectSettings& PooledObjectSettings::SetActivate(bool value) {
    activate = value;
    return *this;
}

PooledObjectSettings& PooledObjectSettings::SetPosition(glm::vec3 value) {
    position = value;
    applyPosition = true;
    return *this;
}

PooledObjectSettings& PooledObjectSettings::SetLocalPosition(glm::vec3 value) {
    localPosition = value;
    applyLocalPosition = true;
    return *this;
}

PooledObjectSettings& PooledObjectSettings::SetEulerRotation(glm::vec3 value) {
    eulerRotation = value;
    applyEulerRotation = true;
    return *this;
}

PooledObjectSettings& PooledObjectSettings::SetLocalEulerRotation(glm::vec3 value) {
    localEulerRotation = value;
    applyLocalEulerRotation = true;
    return *this;
}

PooledObjectSettings& PooledObjectSettings::SetRotation(glm::quat value) {
    rotation = value;
    applyRotation = true;
    return *this;
}

PooledObjectSettings& PooledObjectSettings::SetLocalRotation(glm::quat value) {
    localRotation = value;
    applyLocalRotation = true;
    return *this;
}

PooledObjectSettings& PooledObjectSettings::SetLocalScale(glm::vec3 value) {
    localScale = value;
    applyLocalScale = true;
    return *this;
}

// Uniform scale: 2 becomes (2, 2, 2).
PooledObjectSettings& PooledObjectSettings::SetLocalScale(float value) {
    return SetLocalScale(glm::vec3(value));
}

PooledObjectSettings& PooledObjectSettings::SetParrent(gridlock::SceneObject* value) {
    parrent = value;
    // Turned on for null as well, so asking for no parent differs from never naming one.
    applyParrent = true;
    return *this;
}

}  // namespace Kestrel
