#pragma once
// What the placement operations animate: the transform of a scene object, named by the
// object itself, its transform or any of its components.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"

namespace Kestrel {

class PlacementTarget {
  public:
    PlacementTarget(gridlock::Transform& transform) : transform_(&transform) {}          // NOLINT
    PlacementTarget(gridlock::SceneObject& object) : transform_(&object.transform()) {}  // NOLINT
    PlacementTarget(const gridlock::Component& component)                                // NOLINT
        : transform_(&component.transform()) {}

    gridlock::Transform& transform() const { return *transform_; }
    gridlock::SceneObject& object() const { return transform_->object(); }

  private:
    gridlock::Transform* transform_;
};

}  // namespace Kestrel
