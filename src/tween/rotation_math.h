#pragma once
// Rotation and direction helpers the tween kinds share.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/random.h"

namespace Kestrel::tweenmath {

// Component-wise blend along the shorter arc, normalised; t is not clamped.
glm::quat lerpUnclamped(glm::quat a, glm::quat b, float t);
// The rotation whose forward (+z) axis points along `forward`, with `up` as near to its y
// axis as possible. A zero forward gives the identity.
glm::quat lookRotation(glm::vec3 forward, glm::vec3 up = glm::vec3(0.f, 1.f, 0.f));
// The shortest rotation turning direction `from` onto direction `to` (identity for zero input).
glm::quat fromToRotation(glm::vec3 from, glm::vec3 to);
// A uniformly drawn point on the unit sphere, and inside the unit circle.
glm::vec3 onUnitSphere(gridlock::Random& random);
glm::vec2 insideUnitCircle(gridlock::Random& random);
// Moves `current` towards `target` by at most `maxDistanceDelta`, landing exactly on it.
glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxDistanceDelta);

}  // namespace Kestrel::tweenmath
