/*
 * Stores local placement and derives world values from it on demand. Setters write local fields,
 * world setters after converting through the parent, and then call markDirty, which raises
 * versions and flags the subtree. The next localToWorld rebuilds the matrix, ancestors first.
 * Objects are owned by their parent's child list or, for roots, by the scene's root list, so
 * reparenting and reordering move the owning pointers as well as changing links.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace gridlock {

namespace {

// Readings this close to a whole degree are that whole degree: a yaw of 90 written
// through Euler angles comes back as 90, not 89.99999.
constexpr float kWholeDegreeSnap = 1e-3f;

// Examples: -90 becomes 270, and 359.9996 snaps to 360 and then wraps to 0. The wrap has to follow
// the snap, or 360 itself could be returned.
float normaliseDegrees(float d) {
    float r = std::fmod(d, 360.f);
    if (r < 0.f) r += 360.f;
    float whole = std::round(r);
    if (std::fabs(r - whole) < kWholeDegreeSnap) r = whole;
    if (r >= 360.f) r -= 360.f;
    if (r == 0.f) r = 0.f;  // no negative zero
    return r;
}

}  // namespace

glm::quat Transform::fromEuler(glm::vec3 d) {
    glm::vec3 r = glm::radians(d);
    // The rightmost factor acts first, so z, x, y is the order of application. toEuler extracts in
    // the matching YXZ order; change both together.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

glm::vec3 Transform::toEuler(glm::quat q) {
    float yaw = 0.f, pitch = 0.f, roll = 0.f;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), yaw, pitch, roll);
    return {normaliseDegrees(glm::degrees(pitch)), normaliseDegrees(glm::degrees(yaw)),
            normaliseDegrees(glm::degrees(roll))};
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

int Transform::childCount() const {
    return static_cast<int>(object_->children_.size());
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &object_->children_[static_cast<std::size_t>(index)]->transform_;
}

// With duplicate names the first in sibling order wins.
Transform* Transform::find(std::string_view childName) const {
    for (const auto& c : object_->children_)
        if (c->name() == childName) return &c->transform_;
    return nullptr;
}

// A transform counts as a child of itself, which lets setParent refuse itself as parent with the
// same test.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

void Transform::setParent(Transform* newParent, bool keepWorldPlacement) {
    if (newParent == parent_) return;
    if (newParent && newParent->isChildOf(*this)) return;  // would make a cycle
    SceneObject& self = *object_;

    // Read before the parent link changes; afterwards these would be computed under the new
    // parent.
    glm::vec3 worldPos = position();
    glm::quat worldRot = rotation();
    glm::vec3 worldScale = lossyScale();

    // Take ownership out of the old place.
    std::unique_ptr<SceneObject> owned;
    // Also needed before unlinking, because a child finds its scene through its root.
    Scene* scene = self.scene();
    auto takeFrom = [&](std::vector<std::unique_ptr<SceneObject>>& list) {
        auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &self; });
        // The pointer is moved out before the erase, which would otherwise destroy the object. The
        // search result is used unchecked: the object must be in the list its parent link implies.
        owned = std::move(*it);
        list.erase(it);
    };
    if (parent_)
        takeFrom(parent_->object_->children_);
    else
        takeFrom(scene->roots_);

    parent_ = newParent;
    if (newParent) {
        // Only roots carry a scene pointer.
        self.scene_ = nullptr;
        newParent->object_->children_.push_back(std::move(owned));
    } else {
        self.scene_ = scene;
        scene->roots_.push_back(std::move(owned));
    }

    // When false, the local values stay as they are and the object lands wherever they put it
    // under the new parent.
    if (keepWorldPlacement) {
        glm::quat parentRot = newParent ? newParent->rotation() : glm::quat(1, 0, 0, 0);
        glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.f);
        localPosition_ = newParent ? newParent->inverseTransformPoint(worldPos) : worldPos;
        localRotation_ = glm::normalize(glm::inverse(parentRot) * worldRot);
        // World scale 2 under a parent scale of 4 gives local 0.5. An axis where the parent is
        // almost zero keeps its old local scale instead of dividing by it.
        for (int i = 0; i < 3; ++i)
            if (std::fabs(parentScale[i]) > 1e-12f) localScale_[i] = worldScale[i] / parentScale[i];
    }
    markDirty();

    // A root has no parent to switch it off, so only its own flag counts.
    bool parentActive = newParent ? newParent->object_->activeInHierarchy() : true;
    self.updateActiveInHierarchy(parentActive);
}

int Transform::siblingIndex() const {
    const auto& list = parent_ ? parent_->object_->children_ : object_->scene()->roots_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == object_) return static_cast<int>(i);
    return -1;
}

void Transform::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->object_->children_ : object_->scene()->roots_;
    int current = siblingIndex();
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (current < 0 || current == index) return;
    auto owned = std::move(list[static_cast<std::size_t>(current)]);
    list.erase(list.begin() + current);
    // The index is the final position, counted after the removal: moving A to 2 in A B C D gives B
    // C A D.
    list.insert(list.begin() + index, std::move(owned));
    // Order does not affect placement, so the matrix and the descendants' versions are left alone.
    ++version_;
}

void Transform::setAsLastSibling() {
    // Any index past the end is clamped to the last slot.
    setSiblingIndex(1 << 30);
}
void Transform::setAsFirstSibling() {
    setSiblingIndex(0);
}

void Transform::markDirty() {
    // A dirty transform's descendants are always dirty too (a clean child implies a clean
    // parent), so the walk can stop early only for the matrix, not for the versions.
    ++version_;
    worldDirty_ = true;
    for (const auto& c : object_->children_)
        c->transform_.markDirty();
}

void Transform::setLocalPosition(glm::vec3 p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(glm::quat q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}

void Transform::setLocalScale(glm::vec3 s) {
    localScale_ = s;
    markDirty();
}

glm::vec3 Transform::localEulerAngles() const {
    return toEuler(localRotation_);
}
void Transform::setLocalEulerAngles(glm::vec3 degrees) {
    setLocalRotation(fromEuler(degrees));
}

glm::mat4 Transform::parentMatrix() const {
    return parent_ ? parent_->localToWorld() : glm::mat4(1.f);
}

const glm::mat4& Transform::localToWorld() const {
    if (worldDirty_) {
        glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.f), localScale_);
        // Asking the parent first cleans every dirty ancestor, which upholds the rule markDirty
        // relies on: no clean child under a dirty parent.
        world_ = parentMatrix() * local;
        worldDirty_ = false;
    }
    return world_;
}

glm::vec3 Transform::position() const {
    return glm::vec3(localToWorld()[3]);
}

// Multiplies local rotations up the chain, each parent on the left, rather than reading the
// matrix, where scale would be mixed in.
glm::quat Transform::rotation() const {
    glm::quat q = localRotation_;
    for (const Transform* t = parent_; t; t = t->parent_)
        q = t->localRotation_ * q;
    return q;
}

// A per-axis product that ignores rotation. Under a parent scaled (2, 1, 1), a child turned 90
// degrees about z is really stretched along its own y, yet this still reports x = 2.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 s = localScale_;
    for (const Transform* t = parent_; t; t = t->parent_)
        s *= t->localScale_;
    return s;
}

void Transform::setPosition(glm::vec3 p) {
    localPosition_ = parent_ ? parent_->inverseTransformPoint(p) : p;
    markDirty();
}

void Transform::setRotation(glm::quat q) {
    glm::quat parentRot = parent_ ? parent_->rotation() : glm::quat(1, 0, 0, 0);
    // Removes the parent's turn: a world yaw of 120 under a parent yaw of 90 is stored as 30.
    localRotation_ = glm::normalize(glm::inverse(parentRot) * q);
    markDirty();
}

void Transform::setPositionAndRotation(glm::vec3 p, glm::quat q) {
    setPosition(p);
    setRotation(q);
}

glm::vec3 Transform::eulerAngles() const {
    return toEuler(rotation());
}
void Transform::setEulerAngles(glm::vec3 degrees) {
    setRotation(fromEuler(degrees));
}

glm::vec3 Transform::transformPoint(glm::vec3 p) const {
    return glm::vec3(localToWorld() * glm::vec4(p, 1.f));
}

glm::vec3 Transform::inverseTransformPoint(glm::vec3 p) const {
    return glm::vec3(glm::inverse(localToWorld()) * glm::vec4(p, 1.f));
}

// Undoes rotation only, so position and scale play no part and the length is kept.
glm::vec3 Transform::inverseTransformDirection(glm::vec3 d) const {
    return glm::inverse(rotation()) * d;
}

void Transform::rotate(glm::vec3 localEulerDegrees) {
    // Multiplying on the right turns about the object's own axes. The setter renormalises, so many
    // small turns do not build up length error.
    setLocalRotation(localRotation_ * fromEuler(localEulerDegrees));
}

}  // namespace gridlock
