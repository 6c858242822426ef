/*
 * Drives an object's local scale through two successive phases with separate easings. The push
 * kind works out its phase from the case's duration and state, whereas the ping-pong kind sums
 * deltaTime itself and does not read state. Completion writes the resting scale: the second scale
 * for the push, the minimum for the ping-pong.
 */
#include "tween/tween_kinds_pulses.h"

#include <algorithm>

namespace Kestrel {

TweenCasePushScale::TweenCasePushScale(PlacementTarget target, glm::vec3 first, glm::vec3 second,
                                       float firstDuration, float secondDuration,
                                       Ease::Type firstEasing, Ease::Type secondEasing)
    : tweenObject(&target.transform()),
      startValue(target.transform().localScale()),
      firstScaleValue(first),
      secondScaleValue(second),
      firstTime(firstDuration),
      secondTime(secondDuration),
      firstScaleEasing(firstEasing),
      secondScaleEasing(secondEasing) {
    parentObject = &target.object();
}

void TweenCasePushScale::Invoke(float) {
    // Progress becomes elapsed time so it can be compared with firstTime. With duration 1 and
    // firstTime 0.25, state 0.5 lies (0.5 - 0.25) / 0.75 = 0.33 into the second phase, which lasts
    // for whatever duration leaves after firstTime.
    relativeState = duration * state;
    if (relativeState > firstTime) {
        // Equal times would divide by zero; 0 holds the first scale instead.
        float p = duration == firstTime
                      ? 0.f
                      : std::clamp((relativeState - firstTime) / (duration - firstTime), 0.f, 1.f);
        float e = Ease::Interpolate(p, secondScaleEasing);
        tweenObject->setLocalScale(firstScaleValue + (secondScaleValue - firstScaleValue) * e);
    } else {
        float p = firstTime == 0.f ? 0.f : std::clamp(relativeState / firstTime, 0.f, 1.f);
        float e = Ease::Interpolate(p, firstScaleEasing);
        tweenObject->setLocalScale(startValue + (firstScaleValue - startValue) * e);
    }
}

void TweenCasePushScale::DefaultComplete() {
    tweenObject->setLocalScale(secondScaleValue);
}

TweenCasePingPongScale::TweenCasePingPongScale(PlacementTarget target, float min, float max,
                                               float time, Ease::Type positiveScaleEasing,
                                               Ease::Type negativeScaleEasing)
    : tweenObject(&target.transform()),
      minValue(min),
      maxValue(max),
      halfTime(time * 0.5f),
      negativeEaseFunction(Ease::GetFunction(negativeScaleEasing)) {
    parentObject = &target.object();
    duration = time;
    // The growing half uses the case's own easing slot, so the shrinking half needs
    // negativeEaseFunction beside it.
    easeFunction = Ease::GetFunction(positiveScaleEasing);
}

void TweenCasePingPongScale::Invoke(float deltaTime) {
    totalTime += deltaTime;
    direction = totalTime <= halfTime;
    float v;
    if (direction) {
        float p = halfTime > 0.f ? totalTime / halfTime : 1.f;
        v = minValue + (maxValue - minValue) * Interpolate(p);
    } else {
        // With time 2, halfTime is 1, and a totalTime of 1.5 is halfway through the shrink. A zero
        // halfTime gives 1, which avoids the division and selects the phase's end value.
        float p = halfTime > 0.f ? (totalTime - halfTime) / halfTime : 1.f;
        v = maxValue + (minValue - maxValue) * negativeEaseFunction->Interpolate(p);
    }
    tempScaleValue = v;
    tweenObject->setLocalScale(glm::vec3(v));
}

void TweenCasePingPongScale::DefaultComplete() {
    tweenObject->setLocalScale(glm::vec3(minValue));
}

}  // namespace Kestrel
