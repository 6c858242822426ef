#pragma once
// The common base of the interpolating kinds: a target, the value read from it when the
// case was made, and the value to reach.

#include <utility>

#include "tween/tween_case.h"

namespace Kestrel {

template <class TTarget, class TValue>
class TweenCaseFunction : public TweenCase {
  public:
    TweenCaseFunction(TTarget target, TValue result)
        : tweenObject(std::move(target)), resultValue(std::move(result)) {}

    TTarget tweenObject;
    TValue startValue{};
    TValue resultValue;

  protected:
    TValue Lerp(float t) const { return startValue + (resultValue - startValue) * t; }
};

}  // namespace Kestrel
