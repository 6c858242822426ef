#pragma once
// Placement of a scene object: local position, rotation and scale relative to its parent.
// World values are derived and cached; a change marks the subtree for recomputation.
// Euler angles are degrees, applied z first, then x, then y (yaw last); readings are
// normalised to [0, 360) and whole-degree values read back exactly.

#include <cstdint>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gridlock {

class SceneObject;

class Transform {
  public:
    explicit Transform(SceneObject& owner) : object_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return *object_; }

    // Hierarchy. Parenting moves the object into the parent's scene.
    Transform* parent() const { return parent_; }
    Transform* root();
    int childCount() const;
    Transform* child(int index) const;
    Transform* find(std::string_view childName) const;  // direct children only
    void setParent(Transform* parent, bool keepWorldPlacement = true);
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling();
    bool isChildOf(const Transform& other) const;

    glm::vec3 localPosition() const { return localPosition_; }
    glm::quat localRotation() const { return localRotation_; }
    glm::vec3 localScale() const { return localScale_; }
    void setLocalPosition(glm::vec3 p);
    void setLocalRotation(glm::quat q);
    void setLocalScale(glm::vec3 s);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(glm::vec3 degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 lossyScale() const;
    void setPosition(glm::vec3 p);
    void setRotation(glm::quat q);
    glm::vec3 eulerAngles() const;
    void setEulerAngles(glm::vec3 degrees);
    void setPositionAndRotation(glm::vec3 p, glm::quat q);

    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& localToWorld() const;
    glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    glm::vec3 transformPoint(glm::vec3 p) const;
    glm::vec3 inverseTransformPoint(glm::vec3 p) const;
    glm::vec3 transformDirection(glm::vec3 d) const { return rotation() * d; }
    glm::vec3 inverseTransformDirection(glm::vec3 d) const;

    void translate(glm::vec3 worldDelta) { setPosition(position() + worldDelta); }
    void rotate(glm::vec3 localEulerDegrees);

    // Grows on every change of this transform or of an ancestor; lets readers skip
    // recomputation when nothing moved.
    std::uint64_t version() const { return version_; }

    static glm::quat fromEuler(glm::vec3 degrees);
    static glm::vec3 toEuler(glm::quat q);

  private:
    friend class SceneObject;
    void markDirty();
    glm::mat4 parentMatrix() const;

    SceneObject* object_;
    Transform* parent_ = nullptr;
    glm::vec3 localPosition_{0.f};
    glm::quat localRotation_{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale_{1.f};
    mutable glm::mat4 world_{1.f};
    mutable bool worldDirty_ = true;
    std::uint64_t version_ = 0;
};

}  // namespace gridlock
