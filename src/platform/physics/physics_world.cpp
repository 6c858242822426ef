/*
 * Puts argument checks and lifetime rules in front of a WorldState, which holds the simulation
 * itself. The constructor claims the single g_current slot, registers with the engine and takes in
 * components that are already enabled; the destructor detaches them and gives both places back. A
 * tick is split in two: simulate advances the state, and dispatchCallbacks delivers what was
 * found.
 */
#include "platform/physics/physics_world.h"

#include "platform/core/log.h"
#include "platform/physics/body.h"
#include "platform/physics/collider.h"
#include "platform/physics/constant_force.h"
#include "platform/physics/internal/bullet_math.h"
#include "platform/physics/internal/world_state.h"

namespace gridlock {

namespace {

// Set only by a constructor that finds it null and an engine present; cleared only when that same
// world is destroyed.
PhysicsWorld* g_current = nullptr;

bool checkLayer(int layer, const char* what) {
    if (layer >= 0 && layer < 32) return true;
    Log::error(std::string("[Physics]: ") + what + ": layer " + std::to_string(layer) +
               " is outside 0..31");
    return false;
}

}  // namespace

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<WorldState>()) {
    // A refused world still owns a valid state_, so its methods can be called, but registered_
    // stays false and g_current is untouched.
    if (g_current) {
        Log::error("[Physics]: A physics world exists already; the new one is not used");
        return;
    }
    if (!Engine::exists()) {
        Log::error("[Physics]: No engine exists; the physics world is not used");
        return;
    }
    g_current = this;
    Engine& engine = Engine::current();
    engine.setPhysics(this);
    registered_ = true;
    // Components enabled before the world existed join it now, bodies first so that their
    // colliders are placed with them.
    std::vector<Body*> bodies;
    engine.findComponents(bodies);
    for (Body* b : bodies)
        if (b->isActiveAndEnabled()) state_->addBody(*b);
    std::vector<Collider*> colliders;
    engine.findComponents(colliders);
    for (Collider* c : colliders)
        if (c->isActiveAndEnabled()) state_->addCollider(*c);
    std::vector<ConstantForce*> forces;
    engine.findComponents(forces);
    for (ConstantForce* f : forces)
        if (f->isActiveAndEnabled()) state_->addForce(*f);
}

PhysicsWorld::~PhysicsWorld() {
    state_->detachAll();
    if (g_current == this) g_current = nullptr;
    // registered_ stops a refused world from unhooking the one in use, and the exists check covers
    // an engine that went away first.
    if (registered_ && Engine::exists()) Engine::current().setPhysics(nullptr);
}

PhysicsWorld* PhysicsWorld::current() {
    return g_current;
}

glm::vec3 PhysicsWorld::gravity() const {
    return state_->gravity();
}

void PhysicsWorld::setGravity(glm::vec3 gravity) {
    if (!isFinite(gravity)) {
        Log::error("[Physics]: Gravity " + describeVector(gravity) + " is not finite; it stays " +
                   describeVector(state_->gravity()));
        return;
    }
    state_->setGravity(gravity);
}

void PhysicsWorld::setLayerCollision(int layerA, int layerB, bool collide) {
    if (!checkLayer(layerA, "Layer collision") || !checkLayer(layerB, "Layer collision")) return;
    state_->setLayerCollision(layerA, layerB, collide);
}

bool PhysicsWorld::layersCollide(int layerA, int layerB) const {
    if (!checkLayer(layerA, "Layer collision") || !checkLayer(layerB, "Layer collision"))
        return false;
    // Reads only layerA's mask, so the answer is the same for swapped arguments only while the
    // state keeps both masks in step.
    return (state_->mask(layerA) & layerBit(layerB)) != 0;
}

LayerMask PhysicsWorld::collisionMask(int layer) const {
    if (!checkLayer(layer, "Collision mask")) return 0;
    return state_->mask(layer);
}

int PhysicsWorld::colliderCount() const {
    return state_->placedColliderCount();
}

void PhysicsWorld::simulate(float dt) {
    // Written as !(dt > 0) so that NaN, which fails every comparison, is refused along with zero
    // and negative steps; isfinite then stops infinity.
    if (!(dt > 0.f) || !std::isfinite(dt)) return;
    state_->step(dt);
}

void PhysicsWorld::dispatchCallbacks() {
    state_->deliver();
}

}  // namespace gridlock
