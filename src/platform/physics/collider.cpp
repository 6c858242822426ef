/*
 * Checks and stores the settings shared by the collider kinds and reports changes to the world
 * state the collider is registered with. Enabling registers it with the current world, and
 * disabling or destruction removes it. While state_->world is null a setter only stores its value,
 * which the next placement picks up.
 */
#include "platform/physics/collider.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/body.h"
#include "platform/physics/internal/bullet_math.h"
#include "platform/physics/internal/bullet_state.h"
#include "platform/physics/internal/world_state.h"
#include "platform/physics/physics_world.h"

namespace gridlock {

namespace {
// Grows by one for each collider, so a later one has the higher id. The counter has no lock:
// colliders must not be constructed on several threads at once.
std::uint64_t g_nextColliderId = 1;
}

Collider::Collider(glm::vec3 center) : state_(std::make_unique<ColliderState>(g_nextColliderId++)) {
    if (isFinite(center))
        center_ = center;
    else
        Log::error("[Physics]: Collider centre " + describeVector(center) +
                   " is not finite; the centre stays at the origin");
}

Collider::~Collider() {
    // Normally gone already (onDisabled); this covers a component freed while still enabled.
    if (state_->world) state_->world->removeCollider(*this);
}

void Collider::setCenter(glm::vec3 center) {
    if (!isFinite(center)) {
        Log::error("[Physics]: " + describe() + ": centre " + describeVector(center) +
                   " is not finite; the centre stays " + describeVector(center_));
        return;
    }
    if (center == center_) return;
    center_ = center;
    if (state_->world) state_->world->colliderShapeChanged(*this);
}

void Collider::setTrigger(bool trigger) {
    if (trigger == trigger_) return;
    trigger_ = trigger;
    // A trigger is not part of a body's compound shape, so the switch needs a new placement.
    if (state_->world) state_->world->colliderKindChanged(*this);
}

void Collider::setBounciness(float bounciness) {
    // The negated range test also refuses NaN, which fails both comparisons.
    if (!(bounciness >= 0.f && bounciness <= 1.f)) {
        Log::error("[Physics]: " + describe() + ": bounciness " + fmt::format("{}", bounciness) +
                   " is outside 0..1; it stays " + fmt::format("{}", bounciness_));
        return;
    }
    bounciness_ = bounciness;
    if (state_->world) state_->world->colliderMaterialChanged(*this);
}

Body* Collider::body() const {
    // A placed collider answers with the owner it was placed under, null for a static one.
    // Otherwise the tree is searched, passing over disabled bodies.
    if (state_->placement != ColliderState::Placement::None) return state_->owner;
    for (const SceneObject* o = &object(); o; o = o->parentObject())
        if (Body* b = o->getComponent<Body>(); b && b->isActiveAndEnabled()) return b;
    return nullptr;
}

bool Collider::inWorld() const {
    return state_->world && state_->placement != ColliderState::Placement::None;
}

void Collider::onEnabled() {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->state().addCollider(*this);
}

void Collider::onDisabled() {
    // Goes to the world it registered with, which need not be the current one.
    if (state_->world) state_->world->removeCollider(*this);
}

void Collider::sizeChanged() {
    if (state_->world) state_->world->colliderShapeChanged(*this);
}

std::string Collider::describe() const {
    return std::string(kindName()) + " of \"" + object().name() + "\"";
}

}  // namespace gridlock
