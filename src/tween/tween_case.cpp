/*
 * Holds the state changes of a case, while ticking and listing belong to Tween. Setters write a
 * field and return a shared handle, so calls can be chained before or after the start. Kill and
 * Complete mostly set flags that the scheduler acts on later, and NextState turns elapsed time
 * into progress, raising isCompleted at the end.
 */
#include "tween/tween_case.h"

#include "platform/core/log.h"
#include "tween/custom_easing_function.h"
#include "tween/tween.h"

namespace Kestrel {

TweenCase::TweenCase() : easeFunction(Ease::GetFunction(Ease::Type::Linear)) {}

// lock() yields null for a case without a shared owner, where shared_from_this() would throw. The
// setters then still change the field but return null, which breaks a chain.
TweenCasePtr TweenCase::self() {
    return weak_from_this().lock();
}

TweenCasePtr TweenCase::StartTween() {
    TweenCasePtr me = self();
    if (!me) {
        gridlock::Log::error(
            "[Tween]: A tween case must be owned by a std::shared_ptr before it is started");
        return nullptr;
    }
    // The list is chosen from tweenType at this moment, so SetType has to come before the start.
    Tween::AddTween(me, tweenType);
    return me;
}

TweenCasePtr TweenCase::Kill() {
    // A second Kill skips this block and just returns the handle.
    if (!isKilling) {
        isActive = false;
        Tween::KillCase(*this);
        isKilling = true;
    }
    return self();
}

void TweenCase::Complete() {
    // A paused case is released here so that its completion can go ahead.
    isPaused = false;
    state = 1.f;
    isCompleted = true;
}

TweenCasePtr TweenCase::SetEasing(Ease::Type type) {
    easeFunction = Ease::GetFunction(type);
    ownedEasing_.reset();
    return self();
}

TweenCasePtr TweenCase::SetCurveEasing(gridlock::Curve curve) {
    return SetCustomEasing(std::make_shared<AnimationCurveEasingFunction>(std::move(curve)));
}

TweenCasePtr TweenCase::SetCustomEasing(std::shared_ptr<const Ease::IEasingFunction> function) {
    if (!function) {
        gridlock::Log::error("[Tween]: SetCustomEasing was given no function; the easing stays");
        return self();
    }
    // The raw pointer is read from the member because `function` is empty after the move.
    ownedEasing_ = std::move(function);
    easeFunction = ownedEasing_.get();
    return self();
}

TweenCasePtr TweenCase::SetDelay(float value) {
    delay = value;
    // The time already waited is dropped, so the new delay counts from zero.
    currentDelay = 0.f;
    return self();
}

TweenCasePtr TweenCase::SetTime(float value) {
    duration = value;
    return self();
}

TweenCasePtr TweenCase::SetType(TweenType value) {
    tweenType = value;
    return self();
}

TweenCasePtr TweenCase::SetUnscaledMode(bool value) {
    isUnscaled = value;
    return self();
}

TweenCasePtr TweenCase::OnComplete(TweenCallback callback) {
    onCompleteCallback.push_back(std::move(callback));
    return self();
}

// With a duration of 2, a deltaTime of 0.5 adds 0.25, so the fourth such step reaches 1 and
// completes.
void TweenCase::NextState(float deltaTime) {
    // A case without a duration is done at once (0 / 0 would leave the progress undefined).
    state = duration > 0.f ? state + deltaTime / duration : 1.f;
    if (state < 0.f) {
        state = 0.f;
    } else if (state >= 1.f) {
        state = 1.f;
        isCompleted = true;
    }
}

void TweenCase::RunCompleteCallbacks() {
    // Moved out first: a callback may register more on this case, which then never run, as
    // the case completes only once.
    TweenCallbackList callbacks = std::move(onCompleteCallback);
    onCompleteCallback.clear();
    for (TweenCallback& callback : callbacks)
        if (callback) callback();
}

}  // namespace Kestrel
