#pragma once
// Conversions between our math types and Bullet's, and the finite checks that guard every
// value handed to Bullet.

#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gridlock {

// Shapes never shrink below this (a collider scaled to zero still has a valid shape).
constexpr float kMinimumExtent = 1e-4f;

inline btVector3 toBullet(glm::vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBullet(glm::quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline btTransform toBullet(glm::vec3 position, glm::quat rotation) {
    return btTransform(toBullet(rotation), toBullet(position));
}
inline glm::vec3 toGlm(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline glm::quat toGlm(const btQuaternion& q) {
    return glm::quat(q.w(), q.x(), q.y(), q.z());
}

inline bool isFinite(float f) {
    return std::isfinite(f);
}
inline bool isFinite(glm::vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline bool isFinite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// "(1, 2, 3)" for error lines.
inline std::string describeVector(glm::vec3 v) {
    return fmt::format("({}, {}, {})", v.x, v.y, v.z);
}

}  // namespace gridlock
