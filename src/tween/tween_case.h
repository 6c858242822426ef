#pragma once
// One running interpolation or timer. A case is made by an operation (MakeTweenCase, in pooled
// memory; the chaining setters need shared ownership), started onto one of the scheduler's
// lists, ticked there, and ends either completed (end value, then the completion callbacks, then
// removal) or killed (removal only). A removed case is never started again.

#include <limits>
#include <memory>
#include <vector>

#include "platform/core/curve.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "tween/ease.h"
#include "tween/tween_pool.h"
#include "tween/tween_types.h"

namespace Kestrel {

// Completion callbacks, in pooled memory like the cases themselves.
using TweenCallbackList = std::vector<TweenCallback, TweenPoolAllocator<TweenCallback>>;

class TweenCase : public std::enable_shared_from_this<TweenCase> {
  public:
    static constexpr float kForever = std::numeric_limits<float>::max();

    TweenCase();
    virtual ~TweenCase() = default;
    TweenCase(const TweenCase&) = delete;
    TweenCase& operator=(const TweenCase&) = delete;

    // Puts the case on the list of tweenType and returns it.
    virtual TweenCasePtr StartTween();
    // False once the animated target is gone; the scheduler then kills the case silently.
    virtual bool Validate() { return true; }
    // Applies the current eased progress to the target.
    virtual void Invoke(float deltaTime) = 0;
    // Applies the exact end value.
    virtual void DefaultComplete() = 0;
    // Asks the cache for the target a few cases ahead of the one being ticked (large lists
    // are bound by memory, not by arithmetic).
    virtual void PrefetchTarget() const {}

    // Marks the case for removal at the end of its list's tick; no end value, no callbacks.
    TweenCasePtr Kill();
    // Forces completion: end value and callbacks follow on the case's next tick.
    void Complete();
    void Pause() { isPaused = true; }
    void Resume() { isPaused = false; }

    TweenCasePtr SetEasing(Ease::Type type);
    TweenCasePtr SetCurveEasing(gridlock::Curve curve);
    TweenCasePtr EnableCustomEasing(gridlock::Curve curve) {
        return SetCurveEasing(std::move(curve));
    }
    TweenCasePtr SetCustomEasing(std::shared_ptr<const Ease::IEasingFunction> function);
    float Interpolate(float p) const { return easeFunction->Interpolate(p); }

    TweenCasePtr SetDelay(float value);
    TweenCasePtr SetTime(float value);
    TweenCasePtr SetType(TweenType value);
    TweenCasePtr SetUnscaledMode(bool value);
    TweenCasePtr OnComplete(TweenCallback callback);

    // Advances the progress by deltaTime / duration, clamped to [0, 1]; reaching 1 completes.
    void NextState(float deltaTime);

    // Runs the completion callbacks once, in registration order.
    void RunCompleteCallbacks();

    int activeId = -1;
    TweenType tweenType = TweenType::Frame;
    float duration = 0.f;
    float delay = 0.f;
    float currentDelay = 0.f;
    float state = 0.f;
    bool isActive = false;
    bool isPaused = false;
    bool isUnscaled = false;
    bool isCompleted = false;
    bool isKilling = false;
    const Ease::IEasingFunction* easeFunction;
    TweenCallbackList onCompleteCallback;
    gridlock::Ref<gridlock::SceneObject> parentObject;

  private:
    friend class Tween;
    friend struct TweenListAccess;
    TweenCasePtr self();
    // The list that holds the case while it is listed (tweenType may change afterwards).
    int listedOn_ = -1;
    // Keeps a custom easing alive while easeFunction points at it.
    std::shared_ptr<const Ease::IEasingFunction> ownedEasing_;
};

}  // namespace Kestrel
