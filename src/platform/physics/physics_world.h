#pragma once
// The physics world: one per engine. It registers itself with the engine, which steps it
// once per fixed step (after the physics-step hooks) and then has it deliver the contact and
// trigger callbacks found by that step.
//
// Colliders, bodies and constant forces join the current world when they are enabled and
// leave it when they are disabled, deactivated or destroyed. A world made after them takes in
// the ones already enabled.
//
// Layers: all pairs of layers collide until setLayerCollision says otherwise. Two static
// colliders never report each other (neither moves).
//
// Callbacks, after every step: onContact when two solid colliders begin to touch, onTrigger
// when a collider begins to overlap a trigger, each once until the pair separates. Both
// objects are told (and a body's object too, when its collider sits on a child), with the
// other side in the Contact. A callback may disable or destroy colliders: later deliveries to
// or about a collider that has left the world, or whose object is queued for destruction,
// are skipped.
//
// Queries see the scene as it is when they are asked (transforms changed since the last step
// are picked up first). Rays and overlaps find triggers as well as solid colliders.

#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/geometry.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/raycast_hit.h"

namespace gridlock {

class Camera;
class Collider;
class WorldState;

class PhysicsWorld final : public PhysicsSimulation {
  public:
    static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world that new colliders join, or null.
    static PhysicsWorld* current();

    glm::vec3 gravity() const;
    // Non-finite values are refused with an error line.
    void setGravity(glm::vec3 gravity);

    // Layers outside 0..31 are refused with an error line.
    void setLayerCollision(int layerA, int layerB, bool collide);
    bool layersCollide(int layerA, int layerB) const;
    LayerMask collisionMask(int layer) const;

    // The closest collider on a layer of the mask within maxDistance along the ray. A ray
    // that starts inside a collider does not hit that collider. A zero or non-finite
    // direction, a non-finite origin, or a negative or NaN distance is refused with an error
    // line and finds nothing.
    std::optional<RaycastHit> raycast(const Ray& ray, LayerMask layerMask = kAllLayers,
                                      float maxDistance = kUnlimited);
    // The ray from the camera through a screen point (pixels, lower-left origin); the
    // distance is measured from the near plane.
    std::optional<RaycastHit> raycast(const Camera& camera, glm::vec2 screenPoint,
                                      LayerMask layerMask = kAllLayers,
                                      float maxDistance = kUnlimited);

    // The colliders on a layer of the mask that overlap (or touch) the oriented box, each
    // once. Non-positive or non-finite half extents, or a non-finite centre or rotation, are
    // refused with an error line and find nothing.
    void overlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation,
                    LayerMask layerMask, std::vector<Collider*>& out);
    std::vector<Collider*> overlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation,
                                      LayerMask layerMask = kAllLayers);

    // Colliders in the world now (for checks that bad input changed nothing).
    int colliderCount() const;

    // --- PhysicsSimulation ---
    void simulate(float dt) override;
    void dispatchCallbacks() override;

  private:
    friend class Collider;
    friend class Body;
    friend class ConstantForce;
    WorldState& state() { return *state_; }

    std::unique_ptr<WorldState> state_;
    bool registered_ = false;
};

}  // namespace gridlock
