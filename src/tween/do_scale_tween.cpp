/*
 * Connects a transform's local scale to the DoTween loop, which applies the start value before it
 * requests each run's case.
 */
#include "tween/do_scale_tween.h"

namespace Kestrel {

glm::vec3 DoScaleTween::TargetValue() {
    gridlock::Transform* t = TargetComponent();
    // A missing transform reads as unit scale, since zero would mean a collapsed object.
    return t ? t->localScale() : glm::vec3(1.f);
}

void DoScaleTween::SetTargetValue(glm::vec3 value) {
    if (gridlock::Transform* t = TargetComponent()) t->setLocalScale(value);
}

TweenCasePtr DoScaleTween::StartLoopTween(gridlock::Transform& component, glm::vec3 value,
                                          float time) {
    return TweenExtensions::DOScale(component, value, time, 0.f, false, TweenType::Frame);
}

}  // namespace Kestrel
