/*
 * Carries a caller's optional placement, parent and activation choices to the code that hands out
 * a member. Values and flags are read in pairs: a value counts only when its Apply getter returns
 * true. The defaults are neutral, so an untouched record asks for activation and nothing else.
 */
#pragma once
// How a taken member is prepared. Each setter stores its value, turns on the matching
// apply flag and returns the settings, so that calls chain:
//     pool->GetPooledObject(PooledObjectSettings().SetPosition(p).SetLocalScale(1.f));

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"

namespace Kestrel {

// Setters return a reference to this same object, not a copy. A chain that starts on a temporary
// must therefore be used within the same full expression or copied into a named variable.
class PooledObjectSettings {
  public:
    // Explicit, so a bare bool passed where settings are expected does not silently turn into a
    // record.
    explicit PooledObjectSettings(bool activate = true, bool useActiveOnHierarchy = false);

    PooledObjectSettings& SetActivate(bool value);
    PooledObjectSettings& SetPosition(glm::vec3 value);
    PooledObjectSettings& SetLocalPosition(glm::vec3 value);
    PooledObjectSettings& SetEulerRotation(glm::vec3 value);
    PooledObjectSettings& SetLocalEulerRotation(glm::vec3 value);
    PooledObjectSettings& SetRotation(glm::quat value);
    PooledObjectSettings& SetLocalRotation(glm::quat value);
    PooledObjectSettings& SetLocalScale(glm::vec3 value);
    PooledObjectSettings& SetLocalScale(float value);
    PooledObjectSettings& SetParrent(gridlock::SceneObject* value);

    bool Activate() const { return activate; }
    bool UseActiveOnHierarchy() const { return useActiveOnHierarchy; }
    // Gives (0, 0, 0) both when unset and when the origin was asked for; ApplyPosition() tells the
    // two apart.
    glm::vec3 Position() const { return position; }
    bool ApplyPosition() const { return applyPosition; }
    glm::vec3 LocalPosition() const { return localPosition; }
    bool ApplyLocalPosition() const { return applyLocalPosition; }
    glm::vec3 EulerRotation() const { return eulerRotation; }
    bool ApplyEulerRotation() const { return applyEulerRotation; }
    glm::vec3 LocalEulerRotation() const { return localEulerRotation; }
    bool ApplyLocalEulerRotation() const { return applyLocalEulerRotation; }
    glm::quat Rotation() const { return rotation; }
    bool ApplyRotation() const { return applyRotation; }
    glm::quat LocalRotation() const { return localRotation; }
    bool ApplyLocalRotation() const { return applyLocalRotation; }
    glm::vec3 LocalScale() const { return localScale; }
    bool ApplyLocalScale() const { return applyLocalScale; }
    // Null when none was set or the object is gone.
    gridlock::SceneObject* Parrent() const { return parrent.get(); }
    // Can be true while Parrent() is null: either null was set, or the parent was destroyed after
    // it was set.
    bool ApplyParrent() const { return applyParrent; }

  private:
    // No default here, as with the next field: the constructor supplies both.
    bool activate;
    bool useActiveOnHierarchy;
    glm::vec3 position{0.f};
    bool applyPosition = false;
    glm::vec3 localPosition{0.f};
    bool applyLocalPosition = false;
    glm::vec3 eulerRotation{0.f};
    bool applyEulerRotation = false;
    glm::vec3 localEulerRotation{0.f};
    bool applyLocalEulerRotation = false;
    // The constructor takes w first, so this is the identity rotation.
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
    bool applyRotation = false;
    glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
    bool applyLocalRotation = false;
    // One rather than zero, so the unset value is an unscaled object and not a collapsed one.
    glm::vec3 localScale{1.f};
    bool applyLocalScale = false;
    // A Ref rather than a raw pointer, because settings may outlive the object they name.
    gridlock::Ref<gridlock::SceneObject> parrent;
    bool applyParrent = false;
};

}  // namespace Kestrel
