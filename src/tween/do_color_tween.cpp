/*
 * Connects a graphic's colour to the DoTween loop, which reads it once at creation, then writes a
 * start value and requests a case for each run.
 */
#include "tween/do_color_tween.h"

#include "tween/tween_kinds_ui.h"

namespace Kestrel {

gridlock::Color DoColorTween::TargetValue() {
    gridlock::Graphic* graphic = TargetComponent();
    // White only answers direct callers: onCreated checks for a target first.
    return graphic ? graphic->color() : gridlock::Color::white();
}

void DoColorTween::SetTargetValue(gridlock::Color value) {
    if (gridlock::Graphic* graphic = TargetComponent()) graphic->setColor(value);
}

TweenCasePtr DoColorTween::StartLoopTween(gridlock::Graphic& component, gridlock::Color value,
                                          float time) {
    return TweenExtensions::DOColor(component, value, time, 0.f, false, TweenType::Frame);
}

}  // namespace Kestrel
