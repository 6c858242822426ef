/*
 * Builds rotations, random directions and stepwise moves with glm. The rotation helpers answer
 * identity for inputs too short to give a direction, and lookRotation falls back on fromToRotation
 * when its up vector is no help.
 */
#include "tween/rotation_math.h"

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

namespace Kestrel::tweenmath {

namespace {
constexpr float kTinyLength = 1e-6f;
}

glm::quat lerpUnclamped(glm::quat a, glm::quat b, float t) {
    // q and -q are the same rotation; flipping one keeps the blend on the shorter arc.
    if (glm::dot(a, b) < 0.f) b = -b;
    glm::quat q(a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                a.z + (b.z - a.z) * t);
    float length = glm::length(q);
    return length > kTinyLength ? q / length : glm::quat(1.f, 0.f, 0.f, 0.f);
}

glm::quat lookRotation(glm::vec3 forward, glm::vec3 up) {
    float length = glm::length(forward);
    if (length <= kTinyLength) return glm::quat(1.f, 0.f, 0.f, 0.f);
    glm::vec3 z = forward / length;
    glm::vec3 x = glm::cross(up, z);
    float xLength = glm::length(x);
    // Forward is parallel to up, so the cross product gives no side axis.
    if (xLength <= kTinyLength) return fromToRotation(glm::vec3(0.f, 0.f, 1.f), z);
    x /= xLength;
    glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat fromToRotation(glm::vec3 from, glm::vec3 to) {
    float fromLength = glm::length(from), toLength = glm::length(to);
    if (fromLength <= kTinyLength || toLength <= kTinyLength) return glm::quat(1.f, 0.f, 0.f, 0.f);
    // glm::rotation expects unit vectors.
    return glm::rotation(from / fromLength, to / toLength);
}

glm::vec3 onUnitSphere(gridlock::Random& random) {
    // Uniform height gives uniform area on a sphere, so points do not crowd at the poles.
    float z = random.range(-1.f, 1.f);
    float angle = random.range(0.f, 6.2831855f);
    float r = std::sqrt(std::max(0.f, 1.f - z * z));
    return {r * std::cos(angle), r * std::sin(angle), z};
}

glm::vec2 insideUnitCircle(gridlock::Random& random) {
    // The root evens out the area: a draw of 0.25 gives radius 0.5, whose disc is a quarter of the
    // whole.
    float r = std::sqrt(random.value());
    float angle = random.range(0.f, 6.2831855f);
    return {r * std::cos(angle), r * std::sin(angle)};
}

glm::vec3 moveTowards(glm::vec3 current, glm::vec3 target, float maxDistanceDelta) {
    glm::vec3 toTarget = target - current;
    float squared = glm::dot(toTarget, toTarget);
    // Zero distance must return here, or the division below would be by zero. A negative delta
    // skips the landing test and moves away from the target.
    if (squared == 0.f ||
        (maxDistanceDelta >= 0.f && squared <= maxDistanceDelta * maxDistanceDelta))
        return target;
    return current + toTarget / std::sqrt(squared) * maxDistanceDelta;
}

}  // namespace Kestrel::tweenmath
