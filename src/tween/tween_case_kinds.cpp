/*
 * Feeds callbacks from the progress kept by TweenCase. The float and colour kinds pass on an
 * interpolated value, the condition kind passes itself, and the next-frame kind compares tick
 * counters instead of using time.
 */
#include "tween/tween_case_kinds.h"

#include "tween/tween.h"

namespace Kestrel {

TweenCaseFloat::TweenCaseFloat(float start, float result, std::function<void(float)> cb)
    : startValue(start), resultValue(result), callback(std::move(cb)) {}

void TweenCaseFloat::Invoke(float) {
    if (callback) callback(startValue + (resultValue - startValue) * Interpolate(state));
}

void TweenCaseFloat::DefaultComplete() {
    if (callback) callback(resultValue);
}

TweenCaseColor::TweenCaseColor(gridlock::Color start, gridlock::Color result,
                               std::function<void(gridlock::Color)> cb)
    : startValue(start), resultValue(result), callback(std::move(cb)) {}

// Unclamped, so an easing that leaves the range 0 to 1 can overshoot either colour.
void TweenCaseColor::Invoke(float) {
    if (callback)
        callback(gridlock::Color::lerpUnclamped(startValue, resultValue, Interpolate(state)));
}

void TweenCaseColor::DefaultComplete() {
    if (callback) callback(resultValue);
}

TweenCaseCondition::TweenCaseCondition(std::function<void(TweenCaseCondition&)> cb)
    : callback(std::move(cb)) {}

void TweenCaseCondition::Invoke(float) {
    if (callback) callback(*this);
}

TweenCaseNextFrame::TweenCaseNextFrame(TweenType list, TweenCallback cb, int offset)
    : callback(std::move(cb)), framesOffset(offset) {
    tweenType = list;
}

TweenCasePtr TweenCaseNextFrame::StartTween() {
    // Counted from the start, not from construction: with the counter at 10 and an offset of 1,
    // the target is 11.
    resultFrame = framesOffset + Tween::TickCount(tweenType);
    return TweenCase::StartTween();
}

// Reads the current tweenType, so changing it after the start would compare against another list's
// counter.
bool TweenCaseNextFrame::CheckFrameState() const {
    return resultFrame <= Tween::TickCount(tweenType);
}

void TweenCaseNextFrame::Invoke(float) {
    // Just marks completion; the callback itself runs from DefaultComplete.
    if (CheckFrameState()) Complete();
}

void TweenCaseNextFrame::DefaultComplete() {
    if (callback) callback();
}

}  // namespace Kestrel
