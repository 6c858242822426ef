/*
 * Keeps a body's settings and passes changes on to the physics world it belongs to. Setters check
 * the value, store it in the body and then notify state_->world if there is one, so values set
 * outside a world are kept in the fields. Getters for motion read the Bullet rigid body while it
 * is simulated and the stored fields otherwise. Enabling adds the body to the current world;
 * disabling or destroying it takes it out.
 */
#include "platform/physics/body.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/internal/bullet_math.h"
#include "platform/physics/internal/bullet_state.h"
#include "platform/physics/internal/world_state.h"
#include "platform/physics/physics_world.h"

namespace gridlock {

Body::Body() : state_(std::make_unique<BodyState>()) {}

Body::~Body() {
    if (state_->world) state_->world->removeBody(*this);
}

void Body::setKinematic(bool kinematic) {
    if (kinematic == kinematic_) return;
    kinematic_ = kinematic;
    if (state_->world) state_->world->bodyKindChanged(*this);
}

void Body::setMass(float mass) {
    // Written as a negated condition so that NaN is refused along with zero, negative and infinite
    // masses.
    if (!(std::isfinite(mass) && mass > 0.f)) {
        Log::error("[Physics]: " + describe() + ": mass " + fmt::format("{}", mass) +
                   " must be positive and finite; it stays " + fmt::format("{}", mass_));
        return;
    }
    mass_ = mass;
    if (state_->world) state_->world->bodyMassChanged(*this);
}

void Body::setUseGravity(bool useGravity) {
    if (useGravity == useGravity_) return;
    useGravity_ = useGravity;
    if (state_->world) state_->world->bodyGravityChanged(*this);
}

glm::vec3 Body::velocity() const {
    // Kinematic motion is measured from the transform, so the stored velocity is not consulted;
    // outside a world it reads zero.
    if (kinematic_) return state_->world ? state_->measuredVelocity : glm::vec3(0.f);
    if (state_->inWorld) return toGlm(state_->rigid->getLinearVelocity());
    return velocity_;
}

void Body::setVelocity(glm::vec3 velocity) {
    // The check runs first, so a non-finite vector is logged even on a kinematic body, which then
    // ignores valid ones silently.
    if (!checkVector(velocity, "velocity") || kinematic_) return;
    velocity_ = velocity;
    if (state_->world) state_->world->setVelocity(*this, velocity);
}

glm::vec3 Body::angularVelocity() const {
    if (kinematic_) return glm::vec3(0.f);
    if (state_->inWorld) return toGlm(state_->rigid->getAngularVelocity());
    return angularVelocity_;
}

void Body::setAngularVelocity(glm::vec3 velocity) {
    if (!checkVector(velocity, "angular velocity") || kinematic_) return;
    angularVelocity_ = velocity;
    if (state_->world) state_->world->setAngularVelocity(*this, velocity);
}

void Body::setDrag(float drag) {
    if (!checkDrag(drag, "drag")) return;
    drag_ = drag;
    if (state_->world) state_->world->bodyDragChanged(*this);
}

void Body::setAngularDrag(float drag) {
    if (!checkDrag(drag, "angular drag")) return;
    angularDrag_ = drag;
    if (state_->world) state_->world->bodyDragChanged(*this);
}

void Body::setContinuousCollision(bool continuous) {
    if (continuous == continuous_) return;
    continuous_ = continuous;
    if (state_->world) state_->world->bodyMassChanged(*this);
}

bool Body::isSleeping() const {
    // rigid is read only once inWorld is true, a guard the velocity getters and wakeUp() share.
    return !kinematic_ && state_->inWorld && state_->rigid->getActivationState() == ISLAND_SLEEPING;
}

void Body::wakeUp() {
    if (!kinematic_ && state_->inWorld) state_->rigid->activate(true);
}

bool Body::inWorld() const {
    // A kinematic body counts as present once it has a world; a dynamic one needs its inWorld flag
    // as well.
    return kinematic_ ? state_->world != nullptr : state_->inWorld;
}

void Body::onEnabled() {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->state().addBody(*this);
}

void Body::onDisabled() {
    if (state_->world) state_->world->removeBody(*this);
}

std::string Body::describe() const {
    return "Body of \"" + object().name() + "\"";
}

bool Body::checkVector(glm::vec3 v, const char* what) const {
    if (isFinite(v)) return true;
    Log::error("[Physics]: " + describe() + ": " + what + " " + describeVector(v) +
               " is not finite; it is left as it was");
    return false;
}

bool Body::checkDrag(float drag, const char* what) const {
    // Both ends are allowed; NaN fails both comparisons and is refused like 1.5.
    if (drag >= 0.f && drag <= 1.f) return true;
    Log::error("[Physics]: " + describe() + ": " + what + " " + fmt::format("{}", drag) +
               " is outside 0..1; it is left as it was");
    return false;
}

}  // namespace gridlock
