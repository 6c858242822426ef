/*
 * Both easings scale progress p by a stored last-key time, so a curve changed later keeps its old
 * span until that is taken again.
 */
#include "tween/custom_easing_function.h"

#include "platform/core/log.h"

namespace Kestrel {

namespace {
float lastKeyTime(const gridlock::Curve& curve) {
    return curve.empty() ? 0.f : curve.keys().back().time;
}
}  // namespace

void CustomEasingFunction::Initialise() {
    if (easingCurve.empty())
        gridlock::Log::error("[Ease]: Custom easing function \"" + name + "\" has no keys");
    totalEasingTime = lastKeyTime(easingCurve);
}

float CustomEasingFunction::Interpolate(float p) const {
    // With the last key at 2, p = 0.25 reads the curve at 0.5. Until Initialise runs, the default
    // span of 0 makes p read time 0.
    return easingCurve.evaluate(p * totalEasingTime);
}

// The span is read from the member, so easingCurve must stay declared before totalEasingTime.
AnimationCurveEasingFunction::AnimationCurveEasingFunction(gridlock::Curve curve)
    : easingCurve(std::move(curve)), totalEasingTime(lastKeyTime(easingCurve)) {
    if (easingCurve.empty()) gridlock::Log::error("[Ease]: An easing curve has no keys");
}

float AnimationCurveEasingFunction::Interpolate(float p) const {
    return easingCurve.evaluate(p * totalEasingTime);
}

}  // namespace Kestrel
