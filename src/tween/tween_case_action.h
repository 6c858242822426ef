#pragma once
// A case that hands start value, end value and eased progress to an action, which does its
// own interpolation. It has no target and is always valid: its captures must outlive it.

#include <functional>

#include "tween/tween_case.h"

namespace Kestrel {

template <class T>
class TweenCaseAction final : public TweenCase {
  public:
    using Action = std::function<void(const T& startValue, const T& resultValue, float t)>;

    TweenCaseAction(Action callback, T start, T result)
        : action(std::move(callback)),
          startValue(std::move(start)),
          resultValue(std::move(result)) {}

    void Invoke(float) override {
        if (action) action(startValue, resultValue, Interpolate(state));
    }
    void DefaultComplete() override {
        if (action) action(startValue, resultValue, 1.f);
    }

    Action action;
    T startValue;
    T resultValue;
};

}  // namespace Kestrel
