#pragma once
// A box collider: an oriented box of the given size (full edge lengths) around the centre.

#include "platform/physics/collider.h"

namespace gridlock {

class BoxCollider : public Collider {
  public:
    BoxCollider() = default;
    explicit BoxCollider(glm::vec3 size, glm::vec3 center = glm::vec3(0.f));

    glm::vec3 size() const { return size_; }
    // Every edge must be positive and finite; anything else is refused with an error line.
    void setSize(glm::vec3 size);

  private:
    const char* kindName() const override { return "Box collider"; }
    std::unique_ptr<btCollisionShape> createShape() const override;
    void fitShape(btCollisionShape& shape, glm::vec3 absoluteScale) const override;

    glm::vec3 size_{1.f};
};

}  // namespace gridlock
