/*
 * Connects a transparency group's alpha to the DoTween loop, which restarts the fade through
 * StartLoopTween for each run.
 */
#include "tween/do_fade_tween.h"

#include "tween/tween_kinds_ui.h"

namespace Kestrel {

float DoFadeTween::TargetValue() {
    gridlock::TransparencyGroup* group = TargetComponent();
    // Without a live group the answer is fully opaque, 1, rather than 0.
    return group ? group->alpha() : 1.f;
}

void DoFadeTween::SetTargetValue(float value) {
    if (gridlock::TransparencyGroup* group = TargetComponent()) group->setAlpha(value);
}

TweenCasePtr DoFadeTween::StartLoopTween(gridlock::TransparencyGroup& component, float value,
                                         float time) {
    return TweenExtensions::DOFade(component, value, time, 0.f, false, TweenType::Frame);
}

}  // namespace Kestrel
