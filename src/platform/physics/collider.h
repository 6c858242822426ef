#pragma once
// The base of every collider: a shape placed on its object, centred at a point of the
// object's local space. A collider moves with the nearest enabled Body on its object or
// an ancestor; without one it is static. Its layer and tag are its object's.
//
// A trigger is a collider that other colliders pass through: it reports trigger entries
// instead of contacts, and rays and overlap queries still find it.
//
// Sizes are in the object's local units: the object's world scale stretches the shape
// (a sphere takes the largest axis of the scale).

#include <cstdint>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"

class btCollisionShape;

namespace gridlock {

class Body;
struct ColliderState;

class Collider : public Component {
  public:
    ~Collider() override;

    glm::vec3 center() const { return center_; }
    // Non-finite centres are refused with an error line.
    void setCenter(glm::vec3 center);

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);

    // 0 (no bounce) to 1. A contact bounces as much as the bouncier of its two sides.
    float bounciness() const { return bounciness_; }
    void setBounciness(float bounciness);

    // The body this collider moves with: the nearest enabled Body on its object or an
    // ancestor, or null for a static collider.
    Body* body() const;
    // Whether the collider is in the physics world now (enabled, active, finite placement).
    bool inWorld() const;

  protected:
    // A non-finite centre is refused with an error line (the centre stays at the origin).
    explicit Collider(glm::vec3 center = glm::vec3(0.f));

    void onEnabled() final;
    void onDisabled() final;
    // Kinds call this after a change of their own size.
    void sizeChanged();
    // For error lines: "Box collider of \"name\"".
    std::string describe() const;

  private:
    friend class WorldState;
    friend class ContactTracker;

    virtual const char* kindName() const = 0;
    // A new Bullet shape of this kind, and fitting it to the current size and a world scale.
    virtual std::unique_ptr<btCollisionShape> createShape() const = 0;
    virtual void fitShape(btCollisionShape& shape, glm::vec3 absoluteScale) const = 0;

    glm::vec3 center_{0.f};
    bool trigger_ = false;
    float bounciness_ = 0.f;
    std::unique_ptr<ColliderState> state_;
};

}  // namespace gridlock
