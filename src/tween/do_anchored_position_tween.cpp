/*
 * Reads, writes and tweens a rectangle's anchored position for the DoTween loop, which puts the
 * target at the start value and then asks for a new case on each run.
 */
#include "tween/do_anchored_position_tween.h"

#include "tween/tween_kinds_ui.h"

namespace Kestrel {

glm::vec3 DoAnchoredPositionTween::TargetValue() {
    gridlock::RectNode* node = TargetComponent();
    return node ? node->anchoredPosition3D() : glm::vec3(0.f);
}

void DoAnchoredPositionTween::SetTargetValue(glm::vec3 value) {
    if (gridlock::RectNode* node = TargetComponent()) node->setAnchoredPosition3D(value);
}

TweenCasePtr DoAnchoredPositionTween::StartLoopTween(gridlock::RectNode& component, glm::vec3 value,
                                                     float time) {
    // Zero delay here because DoTween::StartLoop sets the real one on the returned case.
    return TweenExtensions::DOAnchoredPosition(component, value, time, 0.f, false,
                                               TweenType::Frame);
}

}  // namespace Kestrel
