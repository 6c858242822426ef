#pragma once
// The inside of a PhysicsWorld: the Bullet world and how colliders, bodies and forces are
// placed in it, kept in step with their transforms, and written back.

#include <array>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/physics/internal/bullet_state.h"
#include "platform/physics/internal/contact_tracker.h"
#include "platform/physics/layer_mask.h"

namespace gridlock {

class Body;
class Collider;
class ConstantForce;
class SceneObject;

// Lets two Bullet objects pair up when their layers collide, they do not move with the same
// body, and at least one of them can move.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                 btBroadphaseProxy* proxy1) const override;
};

class WorldState {
  public:
    WorldState();
    ~WorldState();
    WorldState(const WorldState&) = delete;
    WorldState& operator=(const WorldState&) = delete;

    // --- registration (from the components' enabled and disabled hooks) ---
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addBody(Body& b);
    void removeBody(Body& b);
    void addForce(ConstantForce& f);
    void removeForce(ConstantForce& f);
    // Takes everything out of Bullet and forgets every component (the world is going).
    void detachAll();

    // --- changes of settings ---
    void colliderShapeChanged(Collider& c);  // size or centre
    void colliderKindChanged(Collider& c);   // trigger flag
    void colliderMaterialChanged(Collider& c);
    void bodyKindChanged(Body& b);  // kinematic flag
    void bodyMassChanged(Body& b);
    void bodyGravityChanged(Body& b);
    void bodyDragChanged(Body& b);
    void setVelocity(Body& b, glm::vec3 v);
    void setAngularVelocity(Body& b, glm::vec3 v);
    void setGravity(glm::vec3 g);
    void setLayerCollision(int a, int b, bool collide);
    LayerMask mask(int layer) const { return matrix_[static_cast<std::size_t>(layer)]; }

    // --- stepping ---
    void step(float dt);
    void deliver() { tracker_.deliver(*this); }
    // Hands transform changes since the last step to Bullet (also before queries).
    void syncTransforms();

    // --- lookups ---
    // The collider a Bullet object (and, for a compound, its child) stands for.
    static Collider* colliderOf(const btCollisionObject* object, int childIndex);
    static Body* bodyOf(const btCollisionObject* object);
    // The colliders a Bullet object stands for (one, or a body's parts), each with its shape
    // and world placement.
    struct ShapeRef {
        Collider* collider;
        const btCollisionShape* shape;
        btTransform pose;
    };
    static int shapeCount(const btCollisionObject* object);
    static ShapeRef shapeAt(const btCollisionObject* object, int index);
    // Placed in this world and not on an object queued for destruction.
    bool isLive(const Collider* c) const;
    btDiscreteDynamicsWorld& bullet() { return world_; }
    int placedColliderCount() const { return placedCount_; }
    glm::vec3 gravity() const { return gravity_; }

  private:
    void place(Collider& c);
    void unplace(Collider& c);
    void placeStandalone(Collider& c, Body* owner, const btTransform& pose);
    void addPart(Body& b, Collider& c);
    void removePart(Body& b, Collider& c);
    void replaceColliders(Body& b);  // re-place colliders that moved with b or sit under it
    void ensureRigid(Body& b);
    void insertRigid(Body& b);
    void removeRigid(Body& b);
    void refreshBody(Body& b);          // teleport to its transform, refit every part
    void refreshPartGeometry(Body& b);  // parts' local placement, shapes, mass
    void refreshStandalone(Collider& c);
    void applyBodySettings(Body& b);
    void chooseShape(Body& b);
    void insertObject(btRigidBody& object, int layer, bool kinematic);
    void writeBack();
    void measureKinematicBodies(float dt);
    void applyForces();
    void wakeAround(const btCollisionObject& object);
    void reinsertAll();
    Body* ownerOf(const Collider& c) const;
    // World pose of a collider's shape: position of its centre, rotation, absolute scale.
    struct Pose {
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    static Pose poseOf(const Collider& c);
    bool poseIsFinite(const Pose& p, const Collider& c);
    void fit(Collider& c, glm::vec3 scale);
    btTransform partTransform(const Body& b, const Pose& p) const;

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    PairFilter filter_;

    std::vector<Collider*> colliders_;
    std::vector<Body*> bodies_;
    std::vector<ConstantForce*> forces_;
    std::vector<Collider*> scratch_;
    std::array<LayerMask, 32> matrix_;
    glm::vec3 gravity_{0.f, -9.81f, 0.f};
    ContactTracker tracker_;
    int placedCount_ = 0;
};

}  // namespace gridlock
