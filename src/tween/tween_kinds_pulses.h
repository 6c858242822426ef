#pragma once
// Two-phase scale kinds: a push (grow to a first scale, settle to a second) and a ping-pong
// (grow from a minimum to a maximum and back). Neither uses the case's own progress for
// the value; each phase has its own easing.

#include <glm/glm.hpp>

#include "tween/placement_target.h"
#include "tween/tween_case.h"

namespace Kestrel {

class TweenCasePushScale final : public TweenCase {
  public:
    TweenCasePushScale(PlacementTarget target, glm::vec3 firstScaleValue,
                       glm::vec3 secondScaleValue, float firstTime, float secondTime,
                       Ease::Type firstScaleEasing, Ease::Type secondScaleEasing);
    bool Validate() override { return static_cast<bool>(parentObject); }
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

    gridlock::Transform* tweenObject;
    glm::vec3 startValue;
    glm::vec3 firstScaleValue;
    glm::vec3 secondScaleValue;
    float firstTime;
    float secondTime;
    Ease::Type firstScaleEasing;
    Ease::Type secondScaleEasing;
    float relativeState = 0.f;
};

class TweenCasePingPongScale final : public TweenCase {
  public:
    TweenCasePingPongScale(PlacementTarget target, float minValue, float maxValue, float time,
                           Ease::Type positiveScaleEasing, Ease::Type negativeScaleEasing);
    bool Validate() override { return static_cast<bool>(parentObject); }
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

    gridlock::Transform* tweenObject;
    float minValue;
    float maxValue;
    float totalTime = 0.f;
    float halfTime;
    float tempScaleValue = 0.f;
    bool direction = true;  // true while growing
    const Ease::IEasingFunction* negativeEaseFunction;
};

}  // namespace Kestrel
