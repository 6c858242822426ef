#pragma once
// Tweening components: play one tween on a component of their object (or on a chosen one)
// as soon as they are enabled, with loops. Set the authored fields before the component is
// created (inside a template recipe or an Engine::BuildScope): the value to come back to is
// read from the target when the component is created.

#include <type_traits>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/curve.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "tween/ease.h"
#include "tween/tween_case.h"
#include "tween/tween_extensions.h"

namespace Kestrel {

enum class LoopType : int { Repeat = 0, Yoyo = 1, Increment = 2 };
enum class TweenTargetType : int { From = 0, To = 1 };

template <class TComponent, class TValue>
class DoTween : public gridlock::Component {
  public:
    // Authored.
    float duration = 1.f;
    float delay = 0.f;
    Ease::Type easing = Ease::Type::Linear;
    bool hasCustomCurve = false;
    gridlock::Curve customCurve;
    int loopAmount = 1;  // runs; 0 or less repeats until disabled
    LoopType loopType = LoopType::Repeat;
    TweenTargetType type = TweenTargetType::To;
    TValue target{};  // the value to reach (To) or to come from (From)

    // Run time.
    int loopId = 0;
    TweenCasePtr tweenCase;
    TValue initialValue{};
    TValue startValue{};
    TValue endValue{};

    // The component to animate: the one chosen, else the one of the target kind on this
    // object. Null when the chosen one is gone.
    TComponent* TargetComponent() {
        if (!chosen_) {
            chosen_ = true;
            if constexpr (std::is_same_v<TComponent, gridlock::Transform>)
                setTarget(&object().transform());
            else
                setTarget(getComponent<TComponent>());
        }
        return liveTarget();
    }
    void SetTargetComponent(TComponent* component) {
        chosen_ = component != nullptr;
        setTarget(component);
    }

    virtual TValue TargetValue() = 0;
    virtual void SetTargetValue(TValue value) = 0;

  protected:
    // The operation each loop starts: to `value` over `time`, no delay, scaled, Frame list.
    virtual TweenCasePtr StartLoopTween(TComponent& component, TValue value, float time) = 0;

    void onCreated() override {
        if (TargetComponent()) initialValue = TargetValue();
    }

    void onEnabled() override {
        if (type == TweenTargetType::To) {
            startValue = initialValue;
            endValue = target;
        } else {
            startValue = target;
            endValue = initialValue;
        }
        loopId = 0;
        StartLoop(delay);
    }

    virtual void StartLoop(float loopDelay) {
        TComponent* component = TargetComponent();
        if (!component) {
            gridlock::Log::error("[DoTween]: \"" + object().name() +
                                 "\" has nothing to animate; the tween does not start");
            return;
        }
        SetTargetValue(startValue);
        tweenCase = StartLoopTween(*component, endValue, duration);
        if (!tweenCase) return;
        loopId += 1;
        tweenCase->SetDelay(loopDelay);
        if (hasCustomCurve)
            tweenCase->SetCurveEasing(customCurve);
        else
            tweenCase->SetEasing(easing);
        // The case dies (and drops this callback) when we are disabled: `this` outlives it.
        if (loopId != loopAmount) tweenCase->OnComplete([this] { OnComplete(); });
    }

    virtual void OnComplete() {
        if (loopType == LoopType::Yoyo)
            std::swap(startValue, endValue);
        else if (loopType == LoopType::Increment)
            IncrementLoopChangeValues();
        StartLoop(0.f);  // only the first loop waits for the delay
    }

    virtual void IncrementLoopChangeValues() {
        if constexpr (std::is_same_v<TValue, gridlock::Color>) {
            // Colours step on all four channels.
            const gridlock::Color s = startValue, e = endValue;
            startValue = e;
            endValue = {e.r + (e.r - s.r), e.g + (e.g - s.g), e.b + (e.b - s.b), e.a + (e.a - s.a)};
        } else {
            TValue step = endValue - startValue;
            startValue = endValue;
            endValue = endValue + step;
        }
    }

    void onDisabled() override { TweenExtensions::KillActive(tweenCase); }

    TComponent* liveTarget() const {
        if constexpr (std::is_base_of_v<gridlock::Tracked, TComponent>)
            return targetRef_.get();
        else
            return targetOwner_ ? target_ : nullptr;
    }

  private:
    void setTarget(TComponent* component) {
        if constexpr (std::is_base_of_v<gridlock::Tracked, TComponent>) {
            targetRef_ = component;
        } else {
            target_ = component;
            targetOwner_ = component ? &component->object() : nullptr;
        }
    }

    bool chosen_ = false;
    // A tracked target is held by a checked handle; a transform through its object's.
    gridlock::Ref<std::conditional_t<std::is_base_of_v<gridlock::Tracked, TComponent>, TComponent,
                                     gridlock::SceneObject>>
        targetRef_;
    TComponent* target_ = nullptr;
    gridlock::Ref<gridlock::SceneObject> targetOwner_;
};

}  // namespace Kestrel
