#pragma once
// A sphere collider of the given radius around the centre.

#include "platform/physics/collider.h"

namespace gridlock {

class SphereCollider : public Collider {
  public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, glm::vec3 center = glm::vec3(0.f));

    float radius() const { return radius_; }
    // The radius must be positive and finite; anything else is refused with an error line.
    void setRadius(float radius);

  private:
    const char* kindName() const override { return "Sphere collider"; }
    std::unique_ptr<btCollisionShape> createShape() const override;
    void fitShape(btCollisionShape& shape, glm::vec3 absoluteScale) const override;

    float radius_ = 0.5f;
};

}  // namespace gridlock
