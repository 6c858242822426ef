#pragma once
// The Bullet side of colliders and bodies, kept out of the public headers. Only WorldState
// changes it.
//
// A collider is either a part of its dynamic body's compound shape, or stands alone as its
// own Bullet object: static, kinematic (following its body's transform) or a trigger.
// A dynamic body is one Bullet rigid body whose compound shape holds its solid colliders (or,
// for a lone collider at the body's origin, that collider's shape).

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>

namespace gridlock {

class Body;
class Collider;
class WorldState;

// Tags in btCollisionObject::getUserIndex() saying what getUserPointer() is.
enum BulletOwner : int { kOwnedByCollider = 1, kOwnedByBody = 2 };

struct ColliderState {
    enum class Placement { None, Standalone, Part };

    explicit ColliderState(std::uint64_t serial) : id(serial) {}

    const std::uint64_t id;       // never reused: orders contact pairs deterministically
    WorldState* world = nullptr;  // registered with, while enabled
    int worldIndex = -1;          // slot in the world's collider list
    Placement placement = Placement::None;
    Body* owner = nullptr;  // the body it moves with, while placed
    bool moving = false;    // standalone and following a body

    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btDefaultMotionState> motion;  // standalone objects move through it
    std::unique_ptr<btRigidBody> object;           // the standalone object (mass 0)
    int partIndex = -1;                            // child index in the owner's compound

    std::uint64_t syncedVersion = 0;  // transform version last handed to Bullet
    bool synced = false;              // syncedVersion means something
    glm::vec3 fittedScale{-1.f};      // world scale the shape was last fitted to
    int placedLayer = -1;             // layer whose bits the Bullet object carries
    bool waitingForFinite = false;    // registered but kept out: non-finite placement
    bool nonFiniteReported = false;   // the error line was written; quiet until fixed
};

struct BodyState {
    WorldState* world = nullptr;
    int worldIndex = -1;

    // Dynamic bodies only.
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> rigid;
    std::vector<Collider*> parts;  // index = child index in the compound
    // One part sitting at the body's origin is simulated with its own shape: cheaper, and
    // Bullet's compound-against-compound pairs allocate as they come and go.
    bool direct = false;
    bool inWorld = false;  // rigid is in the Bullet world (it has parts)
    int placedLayer = -1;
    std::uint64_t syncedVersion = 0;
    bool synced = false;
    btTransform written;  // the transform last written back to the object
    bool nonFiniteReported = false;

    // Kinematic bodies: the velocity their transform showed over the last step.
    glm::vec3 lastStepPosition{0.f};
    bool hasLastStepPosition = false;
    glm::vec3 measuredVelocity{0.f};
};

}  // namespace gridlock
