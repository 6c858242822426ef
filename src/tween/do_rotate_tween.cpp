/*
 * Connects a transform's Euler angles to the DoTween loop, which subtracts and adds them per axis
 * when a run is of the Increment type.
 */
#include "tween/do_rotate_tween.h"

namespace Kestrel {

glm::vec3 DoRotateTween::TargetValue() {
    gridlock::Transform* t = TargetComponent();
    // Zero angles stand for a missing transform.
    return t ? t->eulerAngles() : glm::vec3(0.f);
}

void DoRotateTween::SetTargetValue(glm::vec3 value) {
    if (gridlock::Transform* t = TargetComponent()) t->setEulerAngles(value);
}

TweenCasePtr DoRotateTween::StartLoopTween(gridlock::Transform& component, glm::vec3 value,
                                           float time) {
    return TweenExtensions::DORotate(component, value, time, 0.f, false, TweenType::Frame);
}

}  // namespace Kestrel
