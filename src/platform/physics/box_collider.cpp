/*
 * Stores a box's full edge lengths and turns them into a Bullet box shape. The constructor and
 * setSize admit only positive finite edges, and a changed size goes through sizeChanged so that a
 * placed shape is fitted again. createShape makes only a unit box, so fitShape has to run before
 * the shape has its real size.
 */
#include "platform/physics/box_collider.h"

#include "platform/core/log.h"
#include "platform/physics/internal/bullet_math.h"

namespace gridlock {

namespace {
// Infinity would pass the comparisons with zero, hence the separate finite test.
bool isValidSize(glm::vec3 s) {
    return isFinite(s) && s.x > 0.f && s.y > 0.f && s.z > 0.f;
}
}  // namespace

BoxCollider::BoxCollider(glm::vec3 size, glm::vec3 center) : Collider(center) {
    if (isValidSize(size))
        size_ = size;
    else
        Log::error("[Physics]: Box collider size " + describeVector(size) +
                   " must be positive and finite; the size stays (1, 1, 1)");
}

void BoxCollider::setSize(glm::vec3 size) {
    if (!isValidSize(size)) {
        Log::error("[Physics]: " + describe() + ": size " + describeVector(size) +
                   " must be positive and finite; the size stays " + describeVector(size_));
        return;
    }
    if (size == size_) return;
    size_ = size;
    sizeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::createShape() const {
    return std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
}

void BoxCollider::fitShape(btCollisionShape& shape, glm::vec3 absoluteScale) const {
    auto& box = static_cast<btBoxShape&>(shape);
    // Bullet takes half extents: size (2, 1, 4) at scale (1, 3, 1) gives (1, 1.5, 2). The floor is
    // applied after scaling, axis by axis.
    btVector3 half = toBullet(glm::max(size_ * 0.5f * absoluteScale, glm::vec3(kMinimumExtent)));
    // Bullet keeps the margin inside a box; a thin box needs a thinner margin.
    box.setMargin(CONVEX_DISTANCE_MARGIN);
    // setSafeMargin only lowers the margin, so without the reset above a thin box that has grown
    // would keep its thin margin.
    box.setSafeMargin(half);
    btScalar margin = box.getMargin();
    // The implicit dimensions exclude the margin: half 1 with margin 0.04 is stored as 0.96.
    box.setImplicitShapeDimensions(half - btVector3(margin, margin, margin));
}

}  // namespace gridlock
