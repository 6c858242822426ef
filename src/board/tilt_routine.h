#pragma once
// The hit tilt shared by cars and obstacles: the body node's local Euler angles pass through
// the tuning's collision steps and come back to rest.

#include <vector>

#include <glm/glm.hpp>

#include "game/level/game_configurations.h"
#include "platform/core/routine.h"
#include "platform/core/transform.h"

namespace Kestrel {

struct TiltParameters {
    float xRotation = 0.f;
    float zRotation = 0.f;
    // Each step's target is R(yaw + yawOffset) * (x, 0, z) * offset + rest, with the yaw of
    // the tilting object read when the step begins.
    float yawOffset = 0.f;
    glm::vec3 rest{0.f};
};

// Runs the steps on `part`; `yaw` reads the owner's current yaw; `isTilting` is cleared at
// the end. The owner's routine list keeps the references alive.
gridlock::Routine TiltRoutine(gridlock::Transform& part, TiltParameters parameters,
                              const std::vector<CollisionData>& steps,
                              const gridlock::Transform& owner, bool& isTilting);

}  // namespace Kestrel
