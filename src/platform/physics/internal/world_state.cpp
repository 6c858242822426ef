// [SECTION] index
//   set-up         Bullet world, pair filter
//   registration   components joining and leaving
//   placement      where a collider goes in Bullet: a part of a body, or standing alone
//   bodies         the rigid body of a dynamic Body
//   changes        settings changed at run time
//   stepping       transform sync, forces, the step, write-back
//   lookups

#include "platform/physics/internal/world_state.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/constant_force.h"
#include "platform/physics/internal/bullet_math.h"

namespace gridlock {

namespace {

using Placement = ColliderState::Placement;

// How far around a moved or removed collider sleeping bodies are woken.
constexpr float kWakeMargin = 0.05f;

// A contact bounces as much as the bouncier side (Bullet multiplies by default, which would
// make every static floor dead).
btScalar combineBounciness(const btCollisionObject* a, const btCollisionObject* b) {
    // A ball at 0.8 on a floor at 0 bounces with 0.8, where the product would be 0.
    return std::max(a->getRestitution(), b->getRestitution());
}

// During a deactivation the hooks of a parent run before its children learn that they are
// inactive, so look at the whole chain.
bool activeInTree(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parentObject())
        if (!o->activeInHierarchy()) return false;
    return true;
}

// An object under a queued ancestor counts as queued, whatever its own flag says.
bool queuedForDestruction(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parentObject())
        if (o->isDestroyQueued()) return true;
    return false;
}

// An object counts as under itself, so the colliders on a body's own object are included when
// replaceColliders gathers them.
bool isUnder(const SceneObject& object, const SceneObject& ancestor) {
    for (const SceneObject* o = &object; o; o = o->parentObject())
        if (o == &ancestor) return true;
    return false;
}

int groupBits(int layer) {
    return static_cast<int>(layerBit(layer));
}

// Wakes the dynamic bodies that the broadphase finds in the tested region. Static and kinematic
// objects are passed over, and so is self, the object whose change causes the waking.
struct WakeCallback final : btBroadphaseAabbCallback {
    const btCollisionObject* self = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (object == self) return true;
        if (btRigidBody* rigid = btRigidBody::upcast(object);
            rigid && !rigid->isStaticOrKinematicObject())
            rigid->activate(true);
        return true;
    }
};

}  // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] set-up

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0,
                                         btBroadphaseProxy* proxy1) const {
    // An installed filter callback takes the place of Bullet's own group and mask test, so that
    // test is made here. Both directions must agree: each side's group bit has to be in the
    // other's mask.
    if ((proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) == 0 ||
        (proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask) == 0)
        return false;
    auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
    auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
    Body* bodyA = WorldState::bodyOf(a);
    Body* bodyB = WorldState::bodyOf(b);
    // Two static colliders never move into each other; colliders of one body move together.
    return bodyA != bodyB;
}

WorldState::WorldState()
    : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
    // All layers collide with one another until setLayerCollision clears bits.
    matrix_.fill(kAllLayers);
    world_.setGravity(toBullet(gravity_));
    // Static colliders are refreshed by hand when they move; nothing else needs it.
    world_.setForceUpdateAllAabbs(false);
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    // This hook is a Bullet global, so it holds for every Bullet world in the process and not just
    // this one.
    gCalculateCombinedRestitutionCallback = &combineBounciness;
}

WorldState::~WorldState() {
    // Colliders, bodies and forces may outlive the world and hold raw pointers to it. They are let
    // go here, while world_ still exists for their Bullet objects to be removed from.
    detachAll();
}

// ---------------------------------------------------------------------------------------
// [SECTION] registration

void WorldState::addCollider(Collider& c) {
    ColliderState& s = *c.state_;
    // A collider belongs to one world at a time; one that is already registered, here or
    // elsewhere, is left as it is.
    if (s.world) return;
    s.world = this;
    s.worldIndex = static_cast<int>(colliders_.size());
    colliders_.push_back(&c);
    s.nonFiniteReported = false;
    // Comes after the registration because place() refuses a collider whose world is not this one.
    // An inactive or non-finite collider stays registered without being placed.
    place(c);
}

void WorldState::removeCollider(Collider& c) {
    ColliderState& s = *c.state_;
    if (s.world != this) return;
    unplace(c);
    tracker_.forget(c);
    auto index = static_cast<std::size_t>(s.worldIndex);
    if (index < colliders_.size() && colliders_[index] == &c) {
        // The last collider fills the hole and learns its new slot: removing slot 1 of 4 moves
        // slot 3 to 1. If c is itself the last, only its own index is written, and that is reset
        // below. Bodies and forces are removed the same way.
        colliders_[index] = colliders_.back();
        colliders_[index]->state_->worldIndex = static_cast<int>(index);
        colliders_.pop_back();
    }
    s.world = nullptr;
    s.worldIndex = -1;
    s.waitingForFinite = false;
}

void WorldState::addBody(Body& b) {
    BodyState& s = *b.state_;
    if (s.world) return;
    s.world = this;
    s.worldIndex = static_cast<int>(bodies_.size());
    bodies_.push_back(&b);
    s.hasLastStepPosition = false;
    s.measuredVelocity = glm::vec3(0.f);
    s.nonFiniteReported = false;
    // The body has to be registered by now, because ownerOf accepts only bodies of this world.
    // Colliders on its object or below then find it and become its parts or follow it.
    replaceColliders(b);
}

void WorldState::removeBody(Body& b) {
    BodyState& s = *b.state_;
    if (s.world != this) return;
    // Unregistered first, so that its colliders look past it for another owner.
    s.world = nullptr;
    replaceColliders(b);
    removeRigid(b);
    // Losing its last part made removePart save the simulated velocity here. A body that leaves
    // the world starts from rest when it comes back, so the saved values are cleared after that
    // call.
    b.velocity_ = glm::vec3(0.f);
    b.angularVelocity_ = glm::vec3(0.f);
    s.measuredVelocity = glm::vec3(0.f);
    auto index = static_cast<std::size_t>(s.worldIndex);
    if (index < bodies_.size() && bodies_[index] == &b) {
        bodies_[index] = bodies_.back();
        bodies_[index]->state_->worldIndex = static_cast<int>(index);
        bodies_.pop_back();
    }
    s.worldIndex = -1;
}

void WorldState::addForce(ConstantForce& f) {
    if (f.world_) return;
    f.world_ = this;
    f.worldIndex_ = static_cast<int>(forces_.size());
    forces_.push_back(&f);
}

void WorldState::removeForce(ConstantForce& f) {
    if (f.world_ != this) return;
    auto index = static_cast<std::size_t>(f.worldIndex_);
    if (index < forces_.size() && forces_[index] == &f) {
        forces_[index] = forces_.back();
        forces_[index]->worldIndex_ = static_cast<int>(index);
        forces_.pop_back();
    }
    f.world_ = nullptr;
    f.worldIndex_ = -1;
}

void WorldState::detachAll() {
    // Taken from the back, where the swap removal has nothing to move. Colliders go before bodies,
    // so that removing a body finds no collider left to place under another owner.
    while (!colliders_.empty())
        removeCollider(*colliders_.back());
    while (!bodies_.empty())
        removeBody(*bodies_.back());
    while (!forces_.empty())
        removeForce(*forces_.back());
    tracker_.clear();
}

// ---------------------------------------------------------------------------------------
// [SECTION] placement

WorldState::Pose WorldState::poseOf(const Collider& c) {
    const Transform& t = c.object().transform();
    // The scale loses its sign, because extents cannot be negative: a mirrored object with scale
    // (-2, 1, 1) is fitted as (2, 1, 1).
    return {t.transformPoint(c.center()), t.rotation(), glm::abs(t.lossyScale())};
}

bool WorldState::poseIsFinite(const Pose& p, const Collider& c) {
    ColliderState& s = *c.state_;
    if (isFinite(p.position) && isFinite(p.rotation) && isFinite(p.scale)) {
        s.nonFiniteReported = false;
        return true;
    }
    // place() asks after unplace(), so its message says that the collider stays out. The refresh
    // functions ask while it is placed, and Bullet then goes on with the last good pose. A finite
    // pose clears the flag, so a later fault is reported again.
    if (!s.nonFiniteReported) {
        s.nonFiniteReported = true;
        Log::error("[Physics]: " + c.describe() +
                   " has a non-finite position, rotation or scale; " +
                   (s.placement == Placement::None ? "it stays out of the physics world"
                                                   : "it keeps its last placement") +
                   " until that is fixed");
    }
    return false;
}

// Needs an existing shape. The scale is remembered so that the refresh functions can leave the
// shape alone after a plain move.
void WorldState::fit(Collider& c, glm::vec3 scale) {
    c.fitShape(*c.state_->shape, scale);
    c.state_->fittedScale = scale;
}

// The nearest registered body wins, starting at the collider's own object, and kinematic bodies
// count as well. A body whose world was just cleared by removeBody is passed over.
Body* WorldState::ownerOf(const Collider& c) const {
    for (const SceneObject* o = &c.object(); o; o = o->parentObject())
        if (Body* b = o->getComponent<Body>(); b && b->state_->world == this) return b;
    return nullptr;
}

// Decides from scratch where a collider belongs, whatever its state before. A solid collider under
// a dynamic body becomes a part of it; a trigger, a collider under a kinematic body and one
// without a body stand alone. Under an inactive object it ends up unplaced.
void WorldState::place(Collider& c) {
    ColliderState& s = *c.state_;
    unplace(c);
    if (s.world != this || !activeInTree(c.object())) return;
    Pose pose = poseOf(c);
    // Recorded before the finite test, so that syncTransforms tries a waiting collider again only
    // once its transform has changed.
    s.syncedVersion = c.object().transform().version();
    s.synced = true;
    s.waitingForFinite = !poseIsFinite(pose, c);
    if (s.waitingForFinite) return;
    if (!s.shape) s.shape = c.createShape();
    // Fitted at each placement, because colliderShapeChanged ignores an unplaced collider and its
    // size or scale may have changed meanwhile.
    fit(c, pose.scale);
    Body* owner = ownerOf(c);
    if (owner && !owner->isKinematic() && !c.isTrigger()) {
        const Transform& t = owner->object().transform();
        if (!isFinite(t.position()) || !isFinite(t.rotation())) {
            // The body's own placement is what Bullet simulates; wait for it to be fixed.
            s.waitingForFinite = true;
            Log::error("[Physics]: " + owner->describe() +
                       " has a non-finite position or rotation; its colliders stay out of the "
                       "physics world until that is fixed");
            return;
        }
        addPart(*owner, c);
    } else {
        placeStandalone(c, owner, toBullet(pose.position, pose.rotation));
    }
}

void WorldState::unplace(Collider& c) {
    ColliderState& s = *c.state_;
    switch (s.placement) {
        case Placement::None:
            return;
        case Placement::Standalone:
            // Bodies asleep on this object would otherwise hang in the air once it is gone.
            wakeAround(*s.object);
            world_.removeRigidBody(s.object.get());
            break;
        case Placement::Part:
            removePart(*s.owner, c);
            break;
    }
    // Only the placement is undone. The shape, motion state and Bullet object stay allocated for
    // the next place(). The owner is cleared after the switch because removePart needs it.
    --placedCount_;
    s.placement = Placement::None;
    s.owner = nullptr;
    s.moving = false;
}

void WorldState::placeStandalone(Collider& c, Body* owner, const btTransform& pose) {
    ColliderState& s = *c.state_;
    // Built once and used again at later placements, which is why flags, poses, velocities and
    // restitution are all set below. The object points at s.shape, which is refitted in place and
    // not replaced, so the pointer stays valid.
    if (!s.object) {
        s.motion = std::make_unique<btDefaultMotionState>(pose);
        btRigidBody::btRigidBodyConstructionInfo info(0.f, s.motion.get(), s.shape.get());
        s.object = std::make_unique<btRigidBody>(info);
        s.object->setUserPointer(&c);
        s.object->setUserIndex(kOwnedByCollider);
    }
    btRigidBody& o = *s.object;
    s.moving = owner != nullptr;
    // Both flags are cleared first, since a reused object may have been kinematic or a trigger at
    // its last placement.
    int flags = o.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                          btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // Mass 0 keeps the static flag; a moving one is kinematic on top of it, as Bullet wants.
    flags |= btCollisionObject::CF_STATIC_OBJECT;
    if (s.moving) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o.setCollisionFlags(flags);
    // Motion state, world and interpolation transform all get the new pose. Bullet derives a
    // kinematic object's velocity from the way between the last two, so a stale interpolation
    // transform would turn the jump from the old placement into a great speed.
    s.motion->setWorldTransform(pose);
    o.setWorldTransform(pose);
    o.setInterpolationWorldTransform(pose);
    o.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
    o.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
    o.setInterpolationLinearVelocity(btVector3(0.f, 0.f, 0.f));
    o.setInterpolationAngularVelocity(btVector3(0.f, 0.f, 0.f));
    o.setRestitution(c.bounciness());
    s.owner = owner;
    s.placement = Placement::Standalone;
    s.placedLayer = c.object().layer();
    insertObject(o, s.placedLayer, s.moving);
    ++placedCount_;
    // Done with the object in its new place, so that sleeping bodies it now touches react to it.
    wakeAround(o);
}

void WorldState::insertObject(btRigidBody& object, int layer, bool kinematic) {
    // Kinematic objects only pair with static ones when added with explicit bits and kept
    // awake; the activation state is reset because Bullet will not lower a sticky one.
    object.forceActivationState(ACTIVE_TAG);
    // The group is the bit of the object's own layer and the mask is that layer's row in the
    // matrix. The layer indexes matrix_ directly, so it has to be a valid one.
    world_.addRigidBody(&object, groupBits(layer),
                        static_cast<int>(matrix_[static_cast<std::size_t>(layer)]));
    if (kinematic) object.forceActivationState(DISABLE_DEACTIVATION);
}

void WorldState::replaceColliders(Body& b) {
    // The buffer is shared with syncTransforms, so neither function may run inside the other's
    // loop over it.
    scratch_.clear();
    // Both tests are needed: a collider the body owns may have been moved elsewhere in the tree,
    // and one below it may still belong to another body or to none.
    for (Collider* c : colliders_)
        if (c->state_->owner == &b || isUnder(c->object(), b.object())) scratch_.push_back(c);
    for (std::size_t i = 0; i < scratch_.size(); ++i)
        place(*scratch_[i]);
    scratch_.clear();
}

void WorldState::wakeAround(const btCollisionObject& object) {
    btVector3 low, high;
    // The search region is the object's box at its present transform, grown on each side so that
    // bodies resting just off the surface are found. A unit cube at the origin searches from -0.55
    // to 0.55 on each axis.
    object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
    btVector3 margin(kWakeMargin, kWakeMargin, kWakeMargin);
    WakeCallback wake;
    wake.self = &object;
    broadphase_.aabbTest(low - margin, high + margin, wake);
}

// ---------------------------------------------------------------------------------------
// [SECTION] bodies

btTransform WorldState::partTransform(const Body& b, const Pose& p) const {
    // Brings a world pose into the body's frame using position and rotation only. The body's scale
    // is not divided out, because a Bullet body has none and the fitted shapes already carry it.
    // An unrotated body at (5, 0, 0) with a collider centred at (7, 1, 0) gives the offset (2, 1,
    // 0).
    const Transform& t = b.object().transform();
    glm::quat inverse = glm::inverse(t.rotation());
    return toBullet(inverse * (p.position - t.position()), inverse * p.rotation);
}

void WorldState::ensureRigid(Body& b) {
    BodyState& s = *b.state_;
    if (s.rigid) return;
    s.compound = std::make_unique<btCompoundShape>(true);
    // There is no motion state: insertRigid and refreshBody set the transform directly and
    // writeBack reads it. The zero inertia is a start value that applyBodySettings replaces once
    // there are parts.
    btRigidBody::btRigidBodyConstructionInfo info(b.mass(), nullptr, s.compound.get());
    s.rigid = std::make_unique<btRigidBody>(info);
    s.rigid->setUserPointer(&b);
    s.rigid->setUserIndex(kOwnedByBody);
}

void WorldState::addPart(Body& b, Collider& c) {
    ensureRigid(b);
    BodyState& bs = *b.state_;
    ColliderState& s = *c.state_;
    // Child and list entry are appended together, because colliderOf uses a child index from
    // Bullet to look up the part list.
    bs.compound->addChildShape(partTransform(b, poseOf(c)), s.shape.get());
    bs.parts.push_back(&c);
    s.partIndex = static_cast<int>(bs.parts.size()) - 1;
    s.owner = &b;
    s.moving = true;
    s.placement = Placement::Part;
    // A Bullet body has one group and one mask, so a part collides on the layer of the body's
    // object and not on that of its own.
    s.placedLayer = b.object().layer();
    ++placedCount_;
    // Comes before the settings are applied, because the inertia is computed from the chosen
    // shape.
    chooseShape(b);
    if (!bs.inWorld) {
        insertRigid(b);
    } else {
        applyBodySettings(b);
        // The cached pairs hold contact data for the old set of children. Dropping it makes the
        // next step build contacts with the new child indices.
        world_.getPairCache()->cleanProxyFromPairs(bs.rigid->getBroadphaseHandle(), &dispatcher_);
        world_.updateSingleAabb(bs.rigid.get());
        bs.rigid->activate(true);
    }
}

void WorldState::removePart(Body& b, Collider& c) {
    BodyState& bs = *b.state_;
    ColliderState& s = *c.state_;
    auto index = static_cast<std::size_t>(s.partIndex);
    s.partIndex = -1;
    if (index >= bs.parts.size() || bs.parts[index] != &c) {
        // Also reached from a collider's destructor: no virtual calls here.
        Log::error("[Physics]: A collider of \"" + c.object().name() +
                   "\" was not where its body kept it");
        return;
    }
    // The compound moves its last child into the hole; the part list does the same.
    bs.compound->removeChildShapeByIndex(static_cast<int>(index));
    bs.parts[index] = bs.parts.back();
    bs.parts.pop_back();
    // Removing child 0 of 3 puts child 2 in its place, and that part has to learn index 0. When
    // the removed part was the last one, nothing has moved.
    if (index < bs.parts.size()) bs.parts[index]->state_->partIndex = static_cast<int>(index);
    if (!bs.inWorld) return;
    if (bs.parts.empty()) {
        // Without a shape it cannot be simulated; it keeps its velocity for when one returns.
        b.velocity_ = toGlm(bs.rigid->getLinearVelocity());
        b.angularVelocity_ = toGlm(bs.rigid->getAngularVelocity());
        removeRigid(b);
        return;
    }
    // Going from two parts to one can let the body use that part's own shape, and the mass
    // properties below depend on the choice.
    chooseShape(b);
    applyBodySettings(b);
    world_.getPairCache()->cleanProxyFromPairs(bs.rigid->getBroadphaseHandle(), &dispatcher_);
    world_.updateSingleAabb(bs.rigid.get());
    bs.rigid->activate(true);
}

void WorldState::chooseShape(Body& b) {
    BodyState& s = *b.state_;
    bool direct = false;
    if (s.parts.size() == 1) {
        const btTransform& local = s.compound->getChildTransform(0);
        // The lone part must sit at the body's origin within 1e-6, squared here, and be
        // practically unrotated. The absolute value is taken because a quaternion and its negative
        // are the same rotation, so w may be near 1 or -1.
        direct = local.getOrigin().length2() < 1e-12f &&
                 std::fabs(local.getRotation().getW()) > 1.f - 1e-7f;
    }
    btCollisionShape* wanted = direct ? s.parts[0]->state_->shape.get() : s.compound.get();
    s.direct = direct;
    if (s.rigid->getCollisionShape() == wanted) return;
    s.rigid->setCollisionShape(wanted);
    // Bullet picks a pair's collision algorithm by shape type, so pairs made for a box do not fit
    // a compound. They are dropped and the bounding box is taken from the new shape.
    if (s.inWorld) {
        world_.getPairCache()->cleanProxyFromPairs(s.rigid->getBroadphaseHandle(), &dispatcher_);
        world_.updateSingleAabb(s.rigid.get());
    }
}

void WorldState::insertRigid(Body& b) {
    BodyState& s = *b.state_;
    const Transform& t = b.object().transform();
    btTransform pose = toBullet(t.position(), t.rotation());
    btRigidBody& r = *s.rigid;
    r.setWorldTransform(pose);
    r.setInterpolationWorldTransform(pose);
    // Has to come before insertObject, since addRigidBody hands the world's gravity to a dynamic
    // body unless the flag set in there forbids it.
    applyBodySettings(b);
    // velocity_ holds what removePart saved when the last part left, so a body that gets a
    // collider again goes on at the speed it had.
    r.setLinearVelocity(toBullet(b.velocity_));
    r.setAngularVelocity(toBullet(b.angularVelocity_));
    r.setInterpolationLinearVelocity(toBullet(b.velocity_));
    r.setInterpolationAngularVelocity(toBullet(b.angularVelocity_));
    r.clearForces();
    s.placedLayer = b.object().layer();
    insertObject(r, s.placedLayer, false);
    r.activate(true);
    s.inWorld = true;
    // From here the object and Bullet agree, so the next syncTransforms does not take the
    // insertion for a move.
    s.written = pose;
    s.syncedVersion = t.version();
    s.synced = true;
}

void WorldState::removeRigid(Body& b) {
    BodyState& s = *b.state_;
    // Also reached for bodies that were never inserted, such as kinematic ones, which may have no
    // rigid body at all. The velocities are the caller's business, and the rigid body stays
    // allocated for the next insertRigid.
    if (!s.inWorld) return;
    wakeAround(*s.rigid);
    world_.removeRigidBody(s.rigid.get());
    s.inWorld = false;
}

void WorldState::applyBodySettings(Body& b) {
    BodyState& s = *b.state_;
    btRigidBody& r = *s.rigid;
    btVector3 inertia(0.f, 0.f, 0.f);
    float bounciness = 0.f;
    if (!s.parts.empty()) {
        const btCollisionShape& shape = *r.getCollisionShape();
        shape.calculateLocalInertia(b.mass(), inertia);
        // Bullet keeps one restitution for a body, so the bounciest part decides for all: parts at
        // 0.2 and 0.7 make the whole body 0.7.
        for (Collider* part : s.parts)
            bounciness = std::max(bounciness, part->bounciness());
        // A continuous body sweeps a sphere inside its shape once it moves more than half
        // its thinnest extent in a step (Bullet sweeps convex shapes only).
        btVector3 low, high;
        shape.getAabb(btTransform::getIdentity(), low, high);
        btVector3 half = (high - low) * 0.5f;
        // A box of 0.2 by 1 by 1 has a smallest half extent of 0.1, so sweeping starts above 0.05
        // of movement in a step, with a sphere of radius 0.04. A threshold of 0 turns sweeping
        // off.
        btScalar smallest = std::max(half[half.minAxis()], kMinimumExtent);
        r.setCcdMotionThreshold(b.continuousCollision() ? smallest * 0.5f : 0.f);
        r.setCcdSweptSphereRadius(smallest * 0.4f);
    }
    r.setMassProps(b.mass(), inertia);
    // setMassProps sets only the local inertia; the world tensor has to be worked out again for
    // the present rotation.
    r.updateInertiaTensor();
    r.setRestitution(bounciness);
    r.setDamping(b.drag(), b.angularDrag());
    // The flag keeps Bullet from giving the body the world's gravity on insertion or when that
    // gravity changes. The setGravity call has to follow setMassProps, because Bullet stores mass
    // times acceleration: a mass of 2 under 10 is kept as a force of 20.
    if (b.useGravity()) {
        r.setFlags(r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(toBullet(gravity_));
    } else {
        r.setFlags(r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        r.setGravity(btVector3(0.f, 0.f, 0.f));
    }
}

void WorldState::refreshBody(Body& b) {
    BodyState& s = *b.state_;
    const Transform& t = b.object().transform();
    // Recorded even if the pose is refused below, so the body is not examined again until its
    // transform changes.
    s.syncedVersion = t.version();
    glm::vec3 position = t.position();
    glm::quat rotation = t.rotation();
    if (!isFinite(position) || !isFinite(rotation)) {
        if (!s.nonFiniteReported) {
            s.nonFiniteReported = true;
            Log::error("[Physics]: " + b.describe() +
                       " has a non-finite position or rotation; it keeps its last placement"
                       " until that is fixed");
        }
        return;
    }
    s.nonFiniteReported = false;
    btTransform pose = toBullet(position, rotation);
    // The body is put at the new pose and its velocity is left as it was. Recording the pose as
    // written keeps writeBack from touching the object unless the step moves the body.
    s.rigid->setWorldTransform(pose);
    s.rigid->setInterpolationWorldTransform(pose);
    s.written = pose;
    refreshPartGeometry(b);
    s.rigid->activate(true);
}

void WorldState::refreshPartGeometry(Body& b) {
    BodyState& s = *b.state_;
    for (std::size_t i = 0; i < s.parts.size(); ++i) {
        Collider& part = *s.parts[i];
        ColliderState& ps = *part.state_;
        ps.syncedVersion = part.object().transform().version();
        Pose pose = poseOf(part);
        // A part with a non-finite pose keeps its last child transform, while the others are still
        // updated.
        if (!poseIsFinite(pose, part)) continue;
        if (pose.scale != ps.fittedScale) fit(part, pose.scale);
        // The last argument puts off the compound's bounding box, which is worked out once after
        // the loop instead of for each child.
        s.compound->updateChildTransform(static_cast<int>(i), partTransform(b, pose), false);
    }
    s.compound->recalculateLocalAabb();
    // A moved part can leave the body's origin or arrive there, which changes the shape in use.
    // Inertia and sweep sizes follow from that shape, so they come after it.
    chooseShape(b);
    applyBodySettings(b);
    world_.updateSingleAabb(s.rigid.get());
}

void WorldState::refreshStandalone(Collider& c) {
    ColliderState& s = *c.state_;
    s.syncedVersion = c.object().transform().version();
    Pose pose = poseOf(c);
    if (!poseIsFinite(pose, c)) return;
    if (pose.scale != s.fittedScale) fit(c, pose.scale);
    btTransform t = toBullet(pose.position, pose.rotation);
    btRigidBody& o = *s.object;
    // Kinematic objects move through their motion state; the world transform is set too
    // so that queries before the next step see the move. Bullet derives the velocity from
    // the last step's placement, which this leaves alone.
    s.motion->setWorldTransform(t);
    o.setWorldTransform(t);
    world_.updateSingleAabb(&o);
    if (!s.moving) wakeAround(o);
}

// ---------------------------------------------------------------------------------------
// [SECTION] changes

void WorldState::colliderShapeChanged(Collider& c) {
    ColliderState& s = *c.state_;
    switch (s.placement) {
        // Nothing to update yet: place() fits the shape to the settings of the moment when the
        // collider goes in.
        case Placement::None:
            return;
        case Placement::Standalone:
            // Fitted outright, because refreshStandalone refits only when the scale has changed,
            // and here the size may be new at the same scale.
            fit(c, poseOf(c).scale);
            refreshStandalone(c);
            // refreshStandalone wakes the neighbours of a static object only; after a change of
            // shape those of a moving one are woken too.
            wakeAround(*s.object);
            return;
        case Placement::Part:
            fit(c, poseOf(c).scale);
            refreshPartGeometry(*s.owner);
            s.owner->state_->rigid->activate(true);
            return;
    }
}

void WorldState::colliderKindChanged(Collider& c) {
    // Making a part of a dynamic body a trigger takes it out of the compound and turns it into a
    // standalone object that follows the body. Clearing the trigger goes the other way.
    place(c);
}

void WorldState::colliderMaterialChanged(Collider& c) {
    ColliderState& s = *c.state_;
    // A standalone object carries its own restitution. A part counts only through the maximum over
    // its body, so the body's settings are worked out again.
    if (s.placement == Placement::Standalone)
        s.object->setRestitution(c.bounciness());
    else if (s.placement == Placement::Part)
        applyBodySettings(*s.owner);
}

void WorldState::bodyKindChanged(Body& b) {
    // Colliders stand alone under a kinematic body and are parts of a dynamic one, so leaving and
    // joining again places each of them anew. isKinematic() must already give the new answer,
    // since addBody places by it. The body's velocity is lost on the way.
    removeBody(b);
    addBody(b);
}

void WorldState::bodyMassChanged(Body& b) {
    // A body outside the world gets its settings from insertRigid when it goes in. Gravity and
    // drag changes come through here too, as applyBodySettings writes them together with the mass.
    if (!b.state_->inWorld) return;
    applyBodySettings(b);
    b.state_->rigid->activate(true);
}

void WorldState::bodyGravityChanged(Body& b) {
    bodyMassChanged(b);
}

void WorldState::bodyDragChanged(Body& b) {
    bodyMassChanged(b);
}

void WorldState::setVelocity(Body& b, glm::vec3 v) {
    // Outside the world there is nothing to set; insertRigid starts the body from its stored
    // velocity. Inside, the body is woken, because a sleeping one would not move.
    if (!b.state_->inWorld) return;
    b.state_->rigid->setLinearVelocity(toBullet(v));
    b.state_->rigid->activate(true);
}

void WorldState::setAngularVelocity(Body& b, glm::vec3 v) {
    if (!b.state_->inWorld) return;
    b.state_->rigid->setAngularVelocity(toBullet(v));
    b.state_->rigid->activate(true);
}

void WorldState::setGravity(glm::vec3 g) {
    // Stored first, because applyBodySettings reads gravity_ for each body in the loop below.
    gravity_ = g;
    world_.setGravity(toBullet(g));
    // Bullet only tells the awake bodies; every dynamic one gets it here.
    for (Body* b : bodies_)
        if (b->state_->inWorld) bodyMassChanged(*b);
}

void WorldState::setLayerCollision(int a, int b, bool collide) {
    auto ia = static_cast<std::size_t>(a), ib = static_cast<std::size_t>(b);
    // Both rows are changed so that the matrix stays symmetric: parting layers 2 and 5 clears bit
    // 5 in row 2 and bit 2 in row 5. The two numbers index matrix_ directly, so they must be valid
    // layers.
    if (collide) {
        matrix_[ia] |= layerBit(b);
        matrix_[ib] |= layerBit(a);
    } else {
        matrix_[ia] &= ~layerBit(b);
        matrix_[ib] &= ~layerBit(a);
    }
    reinsertAll();
}

void WorldState::reinsertAll() {
    // New bits take effect for pairs found from now on; re-adding finds them all again.
    for (Collider* c : colliders_) {
        ColliderState& s = *c->state_;
        if (s.placement != Placement::Standalone) continue;
        world_.removeRigidBody(s.object.get());
        // Goes back in with the layer it was placed with; a layer changed since then is picked up
        // by syncTransforms.
        insertObject(*s.object, s.placedLayer, s.moving);
    }
    for (Body* b : bodies_) {
        BodyState& s = *b->state_;
        if (!s.inWorld) continue;
        world_.removeRigidBody(s.rigid.get());
        // insertObject also activates the body, so one asleep on something it no longer collides
        // with starts to fall.
        insertObject(*s.rigid, s.placedLayer, false);
    }
}

// ---------------------------------------------------------------------------------------
// [SECTION] stepping

void WorldState::syncTransforms() {
    // Brings Bullet up to date with scene changes since the last step, found by comparing
    // transform versions and layers. Dynamic bodies and their parts come first, then parts that
    // have changed owner, then waiting and standalone colliders.
    for (std::size_t i = 0; i < bodies_.size(); ++i) {
        Body& b = *bodies_[i];
        BodyState& s = *b.state_;
        if (b.isKinematic() || !s.inWorld) continue;
        if (b.object().layer() != s.placedLayer) {
            s.placedLayer = b.object().layer();
            // Group and mask are given at insertion, so a new layer means taking the body out and
            // adding it again. The parts share the body's layer and are marked with it.
            world_.removeRigidBody(s.rigid.get());
            insertObject(*s.rigid, s.placedLayer, false);
            for (Collider* part : s.parts)
                part->state_->placedLayer = s.placedLayer;
        }
        bool moved = b.object().transform().version() != s.syncedVersion;
        bool partMoved = false;
        for (Collider* part : s.parts) {
            if (part->object().transform().version() == part->state_->syncedVersion) continue;
            partMoved = true;
            // A part whose object was moved under another body (or out) changes owner.
            if (ownerOf(*part) != &b) scratch_.push_back(part);
        }
        // refreshBody refreshes the parts as well, so a body that moved along with its parts needs
        // only that call.
        if (moved)
            refreshBody(b);
        else if (partMoved)
            refreshPartGeometry(b);
    }
    // Left until after the loop, because place() changes the part lists that are walked there.
    for (std::size_t i = 0; i < scratch_.size(); ++i)
        place(*scratch_[i]);
    scratch_.clear();
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        ColliderState& s = *c.state_;
        std::uint64_t version = c.object().transform().version();
        if (s.placement == Placement::None) {
            // A collider kept out by a non-finite placement gets another try once its transform
            // changes. One that is unplaced for another reason, such as an inactive object, is
            // left alone.
            if (s.waitingForFinite && version != s.syncedVersion) place(c);
            continue;
        }
        if (s.placement != Placement::Standalone) continue;
        if (c.object().layer() != s.placedLayer) {
            s.placedLayer = c.object().layer();
            world_.removeRigidBody(s.object.get());
            insertObject(*s.object, s.placedLayer, s.moving);
        }
        if (version == s.syncedVersion) continue;
        // Moving is also how a collider is parented under a body or taken from one.
        if (ownerOf(c) != s.owner)
            place(c);
        else
            refreshStandalone(c);
    }
}

void WorldState::measureKinematicBodies(float dt) {
    for (Body* b : bodies_) {
        if (!b->isKinematic()) continue;
        BodyState& s = *b->state_;
        glm::vec3 position = b->object().transform().position();
        // Skipping keeps a NaN out of lastStepPosition, from where it would spoil the velocity of
        // the next step as well.
        if (!isFinite(position)) continue;
        // The first step after joining has no earlier position and gives zero. After that, going
        // from x = 1 to x = 1.5 in 0.1 s gives 5, so dt must not be zero.
        s.measuredVelocity =
            s.hasLastStepPosition ? (position - s.lastStepPosition) / dt : glm::vec3(0.f);
        s.lastStepPosition = position;
        s.hasLastStepPosition = true;
    }
}

void WorldState::applyForces() {
    for (ConstantForce* f : forces_) {
        // Skipped before the activate below, since a zero force would otherwise keep its body
        // awake for good.
        if (f->force_ == glm::vec3(0.f) && f->torque_ == glm::vec3(0.f)) continue;
        Body* b = f->object().getComponent<Body>();
        if (!b || b->state_->world != this || b->isKinematic() || !b->state_->inWorld) continue;
        btRigidBody& r = *b->state_->rigid;
        // Bullet clears the applied forces at the end of a step, so they are added afresh each
        // time.
        r.applyCentralForce(toBullet(f->force_));
        r.applyTorque(toBullet(f->torque_));
        r.activate(true);
    }
}

void WorldState::step(float dt) {
    // The order matters. Scene changes go in first, so that forces act on the bodies as they now
    // stand. The results are written back after the simulation, and contacts are collected last,
    // from the manifolds it left.
    syncTransforms();
    measureKinematicBodies(dt);
    applyForces();
    // One step of exactly dt: the engine already runs a fixed-step loop.
    world_.stepSimulation(dt, 0, dt);
    writeBack();
    tracker_.collect(dispatcher_, *this);
}

void WorldState::writeBack() {
    for (Body* b : bodies_) {
        BodyState& s = *b->state_;
        if (b->isKinematic() || !s.inWorld) continue;
        btRigidBody& r = *s.rigid;
        const btTransform& t = r.getWorldTransform();
        // A body that did not move, such as a sleeping one, leaves its object alone, so the
        // transform version does not change for nothing.
        if (t == s.written) continue;
        glm::vec3 position = toGlm(t.getOrigin());
        glm::quat rotation = toGlm(t.getRotation());
        if (!isFinite(position) || !isFinite(rotation)) {
            Log::error("[Physics]: " + b->describe() +
                       " left the simulation with a non-finite placement; it is put back"
                       " where it was and stopped");
            r.setWorldTransform(s.written);
            r.setInterpolationWorldTransform(s.written);
            r.setLinearVelocity(btVector3(0.f, 0.f, 0.f));
            r.setAngularVelocity(btVector3(0.f, 0.f, 0.f));
            continue;
        }
        b->object().transform().setPositionAndRotation(position, rotation);
        // Keeps Bullet's own transform and not one converted back from the object, because the
        // comparison above is exact.
        s.written = t;
        // Writing the pose changes transform versions. Taking over the new ones for the body and
        // its parts keeps the next syncTransforms from mistaking the simulation's own movement for
        // a move from outside.
        s.syncedVersion = b->object().transform().version();
        for (Collider* part : s.parts)
            part->state_->syncedVersion = part->object().transform().version();
    }
}

// ---------------------------------------------------------------------------------------
// [SECTION] lookups

Collider* WorldState::colliderOf(const btCollisionObject* object, int childIndex) {
    if (!object) return nullptr;
    switch (object->getUserIndex()) {
        case kOwnedByCollider:
            return static_cast<Collider*>(object->getUserPointer());
        case kOwnedByBody: {
            auto* body = static_cast<Body*>(object->getUserPointer());
            const std::vector<Collider*>& parts = body->state_->parts;
            // In direct mode Bullet sees the lone part's shape and no compound, so the index it
            // reports is not a child index and is ignored.
            if (body->state_->direct) return parts.empty() ? nullptr : parts.front();
            if (childIndex < 0 || static_cast<std::size_t>(childIndex) >= parts.size())
                return nullptr;
            return parts[static_cast<std::size_t>(childIndex)];
        }
        default:
            return nullptr;
    }
}

Body* WorldState::bodyOf(const btCollisionObject* object) {
    if (!object) return nullptr;
    switch (object->getUserIndex()) {
        case kOwnedByCollider:
            // Null for a static collider, which makes two static ones compare equal in the pair
            // filter and so never pair.
            return static_cast<Collider*>(object->getUserPointer())->state_->owner;
        case kOwnedByBody:
            return static_cast<Body*>(object->getUserPointer());
        default:
            return nullptr;
    }
}

// Gives the number of indices that shapeAt accepts for the object: one for a standalone collider,
// the number of parts for a body, and zero for null or an object without a known owner.
int WorldState::shapeCount(const btCollisionObject* object) {
    if (!object) return 0;
    switch (object->getUserIndex()) {
        case kOwnedByCollider:
            return 1;
        case kOwnedByBody:
            return static_cast<int>(
                static_cast<Body*>(object->getUserPointer())->state_->parts.size());
        default:
            return 0;
    }
}

WorldState::ShapeRef WorldState::shapeAt(const btCollisionObject* object, int index) {
    // The object must not be null and must belong to a collider or a body, with an index below
    // shapeCount. A standalone collider has one shape, so its index is not used.
    if (object->getUserIndex() == kOwnedByCollider)
        return {static_cast<Collider*>(object->getUserPointer()), object->getCollisionShape(),
                object->getWorldTransform()};
    // The compound keeps its child in direct mode too, so index 0 works there without a special
    // case. Multiplying by the child transform takes the part's local placement into world space.
    BodyState& s = *static_cast<Body*>(object->getUserPointer())->state_;
    return {colliderOf(object, index), s.compound->getChildShape(index),
            object->getWorldTransform() * s.compound->getChildTransform(index)};
}

bool WorldState::isLive(const Collider* c) const {
    // Being registered is not enough: a collider that is unplaced, or whose object or an ancestor
    // is queued for destruction, gets no more hooks. Null is accepted and counts as not live,
    // which covers references to colliders that are gone.
    return c && c->state_->world == this && c->state_->placement != Placement::None &&
           !queuedForDestruction(c->object());
}

}  // namespace gridlock
