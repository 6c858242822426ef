#pragma once
// A panel that pops in and out by scale: showing overshoots to scaleMultiplier and settles
// at 1, hiding swells to scaleMultiplier and shrinks to 0. Each call stops the scale tween
// still running from the last one. Game time, no delay.

#include "platform/core/handle.h"
#include "platform/ui/rect_node.h"
#include "tween/tween_types.h"

namespace Kestrel {

struct UIScalableObject {
    gridlock::RectNode* RectTransform() const { return rect.get(); }

    // Immediately: scale 1 and onCompleted at once. Otherwise from scale 0, to the overshoot
    // in 64% of duration (CubicOut), back to 1 in the rest (CubicIn).
    void Show(bool immediately = false, float scaleMultiplier = 1.1f, float duration = 0.5f,
              SimpleCallback onCompleted = {});
    // Immediately: scale 0 and onCompleted at once. Otherwise to the overshoot in 36% of
    // duration (CubicOut), down to 0 in the rest (CubicIn).
    void Hide(bool immediately = false, float scaleMultiplier = 1.1f, float duration = 0.5f,
              SimpleCallback onCompleted = {});

    // Authored.
    gridlock::Ref<gridlock::RectNode> rect;
    // The scale tween of the last Show or Hide.
    TweenCasePtr scaleTweenCase;
};

}  // namespace Kestrel
