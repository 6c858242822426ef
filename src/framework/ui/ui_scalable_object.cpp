/*
 * Scales a panel in or out, either at once or as a two-stage tween that passes through
 * scaleMultiplier. Show and Hide share one tween handle: each kills the running tween, checks the
 * rect, then runs the callback straight away or hands it to the new tween. A missing rect is
 * logged and the callback is not run.
 */
#include "framework/ui/ui_scalable_object.h"

#include <utility>

#include "platform/core/log.h"
#include "tween/tween_case.h"
#include "tween/tween_extensions.h"

namespace Kestrel {

namespace {

// Shares of the duration: the longer stage is the one towards the panel's resting size.
constexpr float kLongShare = 0.64f;
constexpr float kShortShare = 0.36f;

void finish(const TweenCasePtr& tween, SimpleCallback onCompleted) {
    if (tween && onCompleted) tween->OnComplete(std::move(onCompleted));
}

}  // namespace

void UIScalableObject::Show(bool immediately, float scaleMultiplier, float duration,
                            SimpleCallback onCompleted) {
    // Comes first even for an immediate change, or a tween still running could overwrite the scale
    // set below.
    TweenExtensions::KillActive(scaleTweenCase);
    gridlock::RectNode* node = rect.get();
    if (!node) {
        gridlock::Log::error("[UIScalableObject]: The rect to scale is missing!");
        return;
    }
    if (immediately) {
        node->transform().setLocalScale(glm::vec3(1.f));
        if (onCompleted) onCompleted();
        return;
    }
    // Starts from nothing whatever the current scale. With a multiplier of 1.1 and 0.5 s, the
    // panel grows to 1.1 in 0.32 s and settles at 1 in 0.18 s.
    node->transform().setLocalScale(glm::vec3(0.f));
    scaleTweenCase = TweenExtensions::DOPushScale(*node, glm::vec3(scaleMultiplier), glm::vec3(1.f),
                                                  duration * kLongShare, duration * kShortShare,
                                                  Ease::Type::CubicOut, Ease::Type::CubicIn);
    finish(scaleTweenCase, std::move(onCompleted));
}

void UIScalableObject::Hide(bool immediately, float scaleMultiplier, float duration,
                            SimpleCallback onCompleted) {
    TweenExtensions::KillActive(scaleTweenCase);
    gridlock::RectNode* node = rect.get();
    if (!node) {
        gridlock::Log::error("[UIScalableObject]: The rect to scale is missing!");
        return;
    }
    if (immediately) {
        node->transform().setLocalScale(glm::vec3(0.f));
        if (onCompleted) onCompleted();
        return;
    }
    // The scale is not reset first, unlike in Show, and the shares are swapped: the short stage
    // goes to scaleMultiplier, the long one down to zero.
    scaleTweenCase = TweenExtensions::DOPushScale(*node, glm::vec3(scaleMultiplier), glm::vec3(0.f),
                                                  duration * kShortShare, duration * kLongShare,
                                                  Ease::Type::CubicOut, Ease::Type::CubicIn);
    finish(scaleTweenCase, std::move(onCompleted));
}

}  // namespace Kestrel
