#pragma once
// Kinds that turn an object to face a point: in 3D (spherical blend towards the facing
// rotation) and in the screen plane (a rotation about z only).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "tween/tween_kinds_placement.h"

namespace Kestrel {

// Which axis of the object the 2D look-at points at the target.
enum class LookAtType : int { Up = 0, Right = 1, Forward = 2 };

// startValue holds the world position at creation, resultValue the point to face.
class TweenCaseLookAt final : public TransformTweenCase<glm::vec3> {
  public:
    TweenCaseLookAt(PlacementTarget target, glm::vec3 resultValue);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

    glm::quat startRotation;
};

// startValue holds the Euler angles at creation; rotations about x and y are dropped.
class TweenCaseLookAt2D final : public TransformTweenCase<glm::vec3> {
  public:
    TweenCaseLookAt2D(PlacementTarget target, glm::vec3 resultValue, LookAtType type);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

    LookAtType type;
    float rotationZ = 0.f;  // degrees
};

}  // namespace Kestrel
