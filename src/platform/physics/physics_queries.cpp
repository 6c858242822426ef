// Ray and box queries of PhysicsWorld. Both look at every collider that Bullet's broadphase
// offers and filter by the collider's own layer, read when asked: a dynamic body's parts share
// one Bullet object but keep their own layers here.

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/camera.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/bullet_math.h"
#include "platform/physics/internal/world_state.h"
#include "platform/physics/physics_world.h"

namespace gridlock {

namespace {

// Every proxy's client object is read as a Bullet collision object, and its user index tells
// whether a collider or a body put it into the world. Anything with another index is turned away
// before contacts are computed for it.
bool isOurs(const btBroadphaseProxy* proxy) {
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object &&
           (object->getUserIndex() == kOwnedByCollider || object->getUserIndex() == kOwnedByBody);
}

// A null collider never matches. Neither does a layer outside 0..31, since layerBit gives it no
// bit, so even kAllLayers leaves it out.
bool onMask(const Collider* c, LayerMask mask) {
    return c && (mask & layerBit(c->object().layer())) != 0;
}

// Exact hits on our two shapes, in world space along a unit direction. A ray that starts
// inside a shape does not hit it (Bullet's own casters approximate, and are off by millimetres
// on slanted rays).
bool hitBox(const btBoxShape& box, const btTransform& pose, glm::vec3 origin, glm::vec3 direction,
            float& t, glm::vec3& normal) {
    // Bullet keeps a box's half extents with the collision margin taken off; this call adds it
    // back, giving the full size.
    glm::vec3 half = toGlm(box.getHalfExtentsWithMargin());
    // In the box's own frame its faces line up with the axes, so each axis can be clipped
    // separately. The pose only rotates and moves, so t remains a world distance.
    btTransform toLocal = pose.inverse();
    glm::vec3 o = toGlm(toLocal * toBullet(origin));
    glm::vec3 d = toGlm(toLocal.getBasis() * toBullet(direction));
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    int axis = -1;
    float side = 0.f;
    for (int i = 0; i < 3; ++i) {
        // The ray runs parallel to this pair of faces, so dividing by d[i] would be meaningless.
        // Outside the pair it can never enter; between them, this axis sets no limit.
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < -half[i] || o[i] > half[i]) return false;
            continue;
        }
        // With half extent 1, a ray from -3 along +1 gives near 2 and far 4, entering by the
        // negative face. From 3 along -1 the two come out as 4 and 2, so they are swapped and the
        // positive face is the entry.
        float near = (-half[i] - o[i]) / d[i];
        float far = (half[i] - o[i]) / d[i];
        float faceSide = -1.f;  // entering through the face on the negative side
        if (near > far) {
            std::swap(near, far);
            faceSide = 1.f;
        }
        // The ray is inside only once it has entered on all axes, so the latest entry gives both
        // the distance and the face whose normal is reported.
        if (near > enter) {
            enter = near;
            axis = i;
            side = faceSide;
        }
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    // A negative entry means that the origin is inside the box or already past it. An origin
    // exactly on the face it enters by gives 0 and counts as a hit.
    if (axis < 0 || enter < 0.f) return false;
    t = enter;
    btVector3 local(0.f, 0.f, 0.f);
    local[axis] = side;
    // Only the basis is applied: a normal is a direction and must not pick up the box's position.
    normal = toGlm(pose.getBasis() * local);
    return true;
}

bool hitSphere(const btSphereShape& sphere, const btTransform& pose, glm::vec3 origin,
               glm::vec3 direction, float& t, glm::vec3& normal) {
    glm::vec3 center = toGlm(pose.getOrigin());
    float radius = sphere.getRadius();
    glm::vec3 toOrigin = origin - center;
    float b = glm::dot(toOrigin, direction);
    float c = glm::dot(toOrigin, toOrigin) - radius * radius;
    if (c < 0.f) return false;  // starts inside
    float discriminant = b * b - c;
    // The origin is not inside here, so a positive b means the ray is heading away from the
    // sphere, and a negative discriminant means its line passes by.
    if (b > 0.f || discriminant < 0.f) return false;
    // The smaller root is the near side. From 5 units away, straight at a sphere of radius 1, b is
    // -5, c is 24 and the discriminant 1, so t is 4.
    t = -b - std::sqrt(discriminant);
    normal = glm::normalize(origin + direction * t - center);
    return true;
}

// Walks the broadphase along the ray and keeps the closest exact hit on an allowed layer.
struct ClosestHit final : btBroadphaseRayCallback {
    ClosestHit(glm::vec3 from, glm::vec3 dir, float length, LayerMask m)
        : origin(from), direction(dir), best(length), mask(m) {
        for (int i = 0; i < 3; ++i) {
            // The broadphase reads these base class fields for its own ray against bounds test, so
            // they must be filled before rayTest. A zero component gets a huge value instead of a
            // division by zero.
            m_rayDirectionInverse[i] = dir[i] == 0.f ? btScalar(BT_LARGE_FLOAT) : 1.f / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0.f;
        }
        // The direction has unit length, so this limit is in world units, like best.
        m_lambda_max = length;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        int count = WorldState::shapeCount(object);
        for (int i = 0; i < count; ++i) {
            WorldState::ShapeRef shape = WorldState::shapeAt(object, i);
            // Checked per shape, not per Bullet object, because one body's parts may be on
            // different layers.
            if (!onMask(shape.collider, mask)) continue;
            float t = 0.f;
            glm::vec3 n{0.f};
            bool found = false;
            if (shape.shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
                found = hitBox(*static_cast<const btBoxShape*>(shape.shape), shape.pose, origin,
                               direction, t, n);
            else if (shape.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE)
                found = hitSphere(*static_cast<const btSphereShape*>(shape.shape), shape.pose,
                                  origin, direction, t, n);
            // Candidates are not assumed to come in order of distance, so each is compared with
            // the closest so far. As best starts at the ray's length, a hit exactly at that
            // distance still counts.
            if (found && t <= best) {
                best = t;
                hit = shape.collider;
                normal = n;
            }
        }
        return true;
    }
    glm::vec3 origin;
    glm::vec3 direction;
    float best;
    LayerMask mask;
    Collider* hit = nullptr;
    glm::vec3 normal{0.f};
};

struct Overlaps final : btCollisionWorld::ContactResultCallback {
    Overlaps(const btCollisionObject& q, LayerMask m, std::vector<Collider*>& found)
        : query(&q), mask(m), out(found) {}
    // This replaces Bullet's default group and mask test. Layers are left to addSingleResult,
    // where the single part that was touched is known.
    bool needsCollision(btBroadphaseProxy* proxy) const override { return isOurs(proxy); }
    btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* wrap0, int,
                             int index0, const btCollisionObjectWrapper* wrap1, int,
                             int index1) override {
        // The query can be on either side of the pair, so the collider is looked up from the other
        // side, with that side's child index for compounds.
        bool firstIsQuery = wrap0->getCollisionObject() == query;
        Collider* c = firstIsQuery ? WorldState::colliderOf(wrap1->getCollisionObject(), index1)
                                   : WorldState::colliderOf(wrap0->getCollisionObject(), index0);
        // One collider can report several contact points, but must be listed once.
        if (onMask(c, mask) && std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
        return 0.f;
    }
    const btCollisionObject* query;
    LayerMask mask;
    std::vector<Collider*>& out;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::raycast(const Ray& ray, LayerMask layerMask,
                                                float maxDistance) {
    float length = glm::length(ray.direction);
    // Written as a negated comparison so that a NaN length is refused too.
    if (!isFinite(ray.origin) || !isFinite(ray.direction) || !(length > 1e-12f)) {
        Log::error("[Physics]: Raycast from " + describeVector(ray.origin) + " along " +
                   describeVector(ray.direction) +
                   " refused: the origin and direction must be finite and the direction not zero");
        return std::nullopt;
    }
    // NaN fails every comparison, so it needs its own test. Infinity passes and is cut to the
    // reach further down.
    if (std::isnan(maxDistance) || maxDistance < 0.f) {
        Log::error("[Physics]: Raycast refused: the maximum distance " +
                   fmt::format("{}", maxDistance) + " must be zero or more");
        return std::nullopt;
    }
    if (maxDistance == 0.f || layerMask == 0) return std::nullopt;
    // Must come before the broadphase is read, or colliders moved since the last step would be
    // tested at their old places.
    state_->syncTransforms();
    btDiscreteDynamicsWorld& world = state_->bullet();
    if (world.getNumCollisionObjects() == 0) return std::nullopt;

    glm::vec3 direction = ray.direction / length;
    // Bullet needs an end point: an unlimited ray ends just past the farthest collider.
    btVector3 low, high;
    world.getBroadphase()->getBroadphaseAabb(low, high);
    // Takes the farther bound on each axis, so the length reaches the farthest corner. For (3, 4,
    // 0) that is 5, and with the extra unit the reach is 6.
    glm::vec3 far = glm::max(glm::abs(toGlm(low) - ray.origin), glm::abs(toGlm(high) - ray.origin));
    float reach = glm::length(far) + 1.f;
    float distance = std::min(maxDistance, reach);

    ClosestHit found(ray.origin, direction, distance, layerMask);
    world.getBroadphase()->rayTest(toBullet(ray.origin),
                                   toBullet(ray.origin + direction * distance), found);
    if (!found.hit) return std::nullopt;
    RaycastHit hit;
    hit.collider = found.hit;
    hit.object = &found.hit->object();
    hit.body = found.hit->body();
    hit.distance = found.best;
    hit.point = ray.origin + direction * found.best;
    hit.normal = found.normal;
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::raycast(const Camera& camera, glm::vec2 screenPoint,
                                                LayerMask layerMask, float maxDistance) {
    return raycast(camera.screenPointToRay(screenPoint), layerMask, maxDistance);
}

void PhysicsWorld::overlapBox(glm::vec3 center, glm::vec3 halfExtents, glm::quat rotation,
                              LayerMask layerMask, std::vector<Collider*>& out) {
    // Cleared before any check, so a refused or empty query never leaves earlier results behind.
    out.clear();
    bool sized =
        isFinite(halfExtents) && halfExtents.x > 0.f && halfExtents.y > 0.f && halfExtents.z > 0.f;
    if (!sized || !isFinite(center) || !isFinite(rotation) || !(glm::length(rotation) > 1e-6f)) {
        Log::error("[Physics]: Box overlap at " + describeVector(center) + " with half extents " +
                   describeVector(halfExtents) +
                   " refused: the centre and rotation must be finite and the half extents "
                   "positive and finite");
        return;
    }
    if (layerMask == 0) return;
    state_->syncTransforms();
    // The query object only points to this shape and is never added to the world; both need to
    // last just until contactTest returns.
    btBoxShape box(toBullet(halfExtents));
    btCollisionObject query;
    query.setCollisionShape(&box);
    query.setWorldTransform(toBullet(center, glm::normalize(rotation)));
    Overlaps found(query, layerMask, out);
    state_->bullet().contactTest(&query, found);
}

// Returns a fresh vector on each call; frequent callers can use the other overload and reuse their
// own.
std::vector<Collider*> PhysicsWorld::overlapBox(glm::vec3 center, glm::vec3 halfExtents,
                                                glm::quat rotation, LayerMask layerMask) {
    std::vector<Collider*> out;
    overlapBox(center, halfExtents, rotation, layerMask, out);
    return out;
}

}  // namespace gridlock
