/*
 * Supplies the Bullet sphere for a collider and keeps radius_ positive and finite, so that
 * fitShape can size the shape from it without checking again.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/physics/internal/bullet_math.h"

namespace gridlock {

namespace {
bool isValidRadius(float r) {
    return std::isfinite(r) && r > 0.f;
}
}  // namespace

SphereCollider::SphereCollider(float radius, glm::vec3 center) : Collider(center) {
    if (isValidRadius(radius))
        radius_ = radius;
    else
        Log::error("[Physics]: Sphere collider radius " + fmt::format("{}", radius) +
                   " must be positive and finite; the radius stays 0.5");
}

void SphereCollider::setRadius(float radius) {
    if (!isValidRadius(radius)) {
        Log::error("[Physics]: " + describe() + ": radius " + fmt::format("{}", radius) +
                   " must be positive and finite; the radius stays " + fmt::format("{}", radius_));
        return;
    }
    // An unchanged radius returns before sizeChanged, so setting the same value repeatedly costs
    // nothing.
    if (radius == radius_) return;
    radius_ = radius;
    sizeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::createShape() const {
    // The 0.5 is only a starting size; fitShape overwrites it with the real radius.
    return std::make_unique<btSphereShape>(0.5f);
}

void SphereCollider::fitShape(btCollisionShape& shape, glm::vec3 absoluteScale) const {
    // A sphere cannot stretch per axis, so the largest scale wins: radius 0.5 at scale (1, 3, 2)
    // gives 1.5. The floor of kMinimumExtent keeps a zero scale from producing a zero radius.
    float scale = std::max({absoluteScale.x, absoluteScale.y, absoluteScale.z});
    static_cast<btSphereShape&>(shape).setUnscaledRadius(std::max(radius_ * scale, kMinimumExtent));
}

}  // namespace gridlock
