/*
 * Turns an object towards a fixed point, either by slerp in 3D or by blending one z angle in 2D.
 */
#include "tween/tween_kinds_look.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "tween/rotation_math.h"

namespace Kestrel {

namespace {
constexpr glm::vec3 kWorldUp(0.f, 1.f, 0.f);
constexpr float kRadToDeg = 57.29578f;
constexpr float kNormaliseEpsilon = 1e-5f;
}  // namespace

TweenCaseLookAt::TweenCaseLookAt(PlacementTarget target, glm::vec3 result)
    : TransformTweenCase<glm::vec3>(target, result), startRotation(target.transform().rotation()) {
    startValue = tweenObject->position();
}

void TweenCaseLookAt::Invoke(float) {
    // The goal is measured from the position at creation, whereas completion measures from the
    // current one.
    glm::quat goal = tweenmath::lookRotation(resultValue - startValue, kWorldUp);
    // Clamping cuts off easings that overshoot, so slerp never extrapolates past either rotation.
    float t = std::clamp(Interpolate(state), 0.f, 1.f);
    tweenObject->setRotation(glm::slerp(startRotation, goal, t));
}

void TweenCaseLookAt::DefaultComplete() {
    tweenObject->setRotation(
        tweenmath::lookRotation(resultValue - tweenObject->position(), kWorldUp));
}

TweenCaseLookAt2D::TweenCaseLookAt2D(PlacementTarget target, glm::vec3 result, LookAtType lookType)
    : TransformTweenCase<glm::vec3>(target, result), type(lookType) {
    startValue = tweenObject->eulerAngles();
    glm::vec3 d = resultValue - tweenObject->position();
    float length = glm::length(d);
    d = length > kNormaliseEpsilon ? d / length : glm::vec3(0.f);
    // A point straight above gives 90 degrees: Up stores 0, the other types 90. A zero direction
    // gives angle 0.
    float angle = std::atan2(d.y, d.x) * kRadToDeg;
    rotationZ = type == LookAtType::Up ? angle - 90.f : angle;
}

void TweenCaseLookAt2D::Invoke(float) {
    // Plain blending takes no shorter way round: 350 to 10 turns back through 340 degrees.
    float z = startValue.z + (rotationZ - startValue.z) * Interpolate(state);
    tweenObject->setEulerAngles(glm::vec3(0.f, 0.f, z));
}

void TweenCaseLookAt2D::DefaultComplete() {
    tweenObject->setEulerAngles(glm::vec3(0.f, 0.f, rotationZ));
}

}  // namespace Kestrel
