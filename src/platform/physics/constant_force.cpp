/*
 * Holds a force and a torque and stays registered with the physics world while enabled. The
 * setters only store, because the world reads both values at each step, so a change counts from
 * the next step without a notification. removeForce clears world_, so the destructor does nothing
 * after a normal onDisabled.
 */
#include "platform/physics/constant_force.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/internal/bullet_math.h"
#include "platform/physics/internal/world_state.h"
#include "platform/physics/physics_world.h"

namespace gridlock {

ConstantForce::ConstantForce(glm::vec3 force, glm::vec3 torque) {
    // Both values are taken or neither: a finite force with a NaN torque leaves both at zero.
    if (isFinite(force) && isFinite(torque)) {
        force_ = force;
        torque_ = torque;
    } else {
        Log::error("[Physics]: Constant force " + describeVector(force) + " with torque " +
                   describeVector(torque) + " is not finite; both stay zero");
    }
}

ConstantForce::~ConstantForce() {
    if (world_) world_->removeForce(*this);
}

void ConstantForce::setForce(glm::vec3 force) {
    if (!isFinite(force)) {
        Log::error("[Physics]: Constant force of \"" + object().name() + "\": force " +
                   describeVector(force) + " is not finite; it stays " + describeVector(force_));
        return;
    }
    force_ = force;
}

void ConstantForce::setTorque(glm::vec3 torque) {
    if (!isFinite(torque)) {
        Log::error("[Physics]: Constant force of \"" + object().name() + "\": torque " +
                   describeVector(torque) + " is not finite; it stays " + describeVector(torque_));
        return;
    }
    torque_ = torque;
}

void ConstantForce::onEnabled() {
    if (PhysicsWorld* world = PhysicsWorld::current()) world->state().addForce(*this);
}

void ConstantForce::onDisabled() {
    if (world_) world_->removeForce(*this);
}

}  // namespace gridlock
