#pragma once
// The callback-driven kinds the scheduler makes itself: a plain timer, a float and a colour
// fed to a callback, a condition polled every tick, and a call on a later tick of a list.

#include <functional>

#include "platform/core/color.h"
#include "tween/tween_case.h"

namespace Kestrel {

// A timer: nothing to animate, only completion (delayed calls).
class TweenCaseDefault final : public TweenCase {
  public:
    void Invoke(float) override {}
    void DefaultComplete() override {}
};

class TweenCaseFloat final : public TweenCase {
  public:
    TweenCaseFloat(float startValue, float resultValue, std::function<void(float)> callback);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

    float startValue;
    float resultValue;
    std::function<void(float)> callback;
};

class TweenCaseColor final : public TweenCase {
  public:
    TweenCaseColor(gridlock::Color startValue, gridlock::Color resultValue,
                   std::function<void(gridlock::Color)> callback);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

    gridlock::Color startValue;
    gridlock::Color resultValue;
    std::function<void(gridlock::Color)> callback;
};

// Polls its callback every tick; the callback calls Complete() on the case when its
// condition holds.
class TweenCaseCondition final : public TweenCase {
  public:
    explicit TweenCaseCondition(std::function<void(TweenCaseCondition&)> callback);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override {}

    std::function<void(TweenCaseCondition&)> callback;
};

// Fires on the tick of its list whose counter reaches the counter at start + framesOffset.
class TweenCaseNextFrame : public TweenCase {
  public:
    TweenCaseNextFrame(TweenType list, TweenCallback callback, int framesOffset);
    TweenCasePtr StartTween() override;
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
    virtual bool CheckFrameState() const;

    TweenCallback callback;
    long long resultFrame = 0;
    int framesOffset;
};

}  // namespace Kestrel
