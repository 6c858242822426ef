#pragma once
// The ready-made tweens. Each operation makes its kind of case (which reads the start value
// from the target now, not when a delay ends), sets the duration to `time`, the delay, the
// time mode and the list, starts it and returns it for chaining. Easing is Linear until the
// caller sets another. Kinds on interface, render and sound targets live beside this file
// in their own headers, next to the toolkits they animate.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/camera.h"
#include "tween/placement_target.h"
#include "tween/tween_case.h"
#include "tween/tween_case_action.h"
#include "tween/tween_kinds_look.h"
#include "tween/tween_pool.h"
#include "tween/tween_types.h"

namespace Kestrel::TweenExtensions {

// Sets the common timing, lists the case and returns it.
TweenCasePtr Start(const TweenCasePtr& tweenCase, float time, float delay, bool unscaledTime,
                   TweenType tweenType);

// Makes a case of the given kind from its arguments, then starts it.
template <class Kind, class... Args>
TweenCasePtr StartNew(float time, float delay, bool unscaledTime, TweenType tweenType,
                      Args&&... args) {
    return Start(MakeTweenCase<Kind>(std::forward<Args>(args)...), time, delay, unscaledTime,
                 tweenType);
}

// --- Placement of a scene object ------------------------------------------------------

TweenCasePtr DOMove(PlacementTarget tweenObject, glm::vec3 resultValue, float time,
                    float delay = 0.f, bool unscaledTime = false,
                    TweenType tweenType = TweenType::Frame);
TweenCasePtr DOMoveDelay(PlacementTarget tweenObject, glm::vec3 resultValue, float time,
                         float delay = 0.f, bool unscaledTime = false,
                         TweenType tweenType = TweenType::Frame);
TweenCasePtr DOMoveX(PlacementTarget tweenObject, float resultValue, float time, float delay = 0.f,
                     bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
TweenCasePtr DOMoveY(PlacementTarget tweenObject, float resultValue, float time, float delay = 0.f,
                     bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
TweenCasePtr DOMoveZ(PlacementTarget tweenObject, float resultValue, float time, float delay = 0.f,
                     bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
TweenCasePtr DOMoveXZ(PlacementTarget tweenObject, float resultValueX, float resultValueZ,
                      float time, float delay = 0.f, bool unscaledTime = false,
                      TweenType tweenType = TweenType::Frame);
TweenCasePtr DOLocalMove(PlacementTarget tweenObject, glm::vec3 resultValue, float time,
                         float delay = 0.f, bool unscaledTime = false,
                         TweenType tweenType = TweenType::Frame);
TweenCasePtr DOLocalMoveX(PlacementTarget tweenObject, float resultValue, float time,
                          float delay = 0.f, bool unscaledTime = false,
                          TweenType tweenType = TweenType::Frame);
TweenCasePtr DOLocalMoveY(PlacementTarget tweenObject, float resultValue, float time,
                          float delay = 0.f, bool unscaledTime = false,
                          TweenType tweenType = TweenType::Frame);
TweenCasePtr DOLocalMoveZ(PlacementTarget tweenObject, float resultValue, float time,
                          float delay = 0.f, bool unscaledTime = false,
                          TweenType tweenType = TweenType::Frame);

TweenCasePtr DOScale(PlacementTarget tweenObject, glm::vec3 resultValue, float time,
                     float delay = 0.f, bool unscaledTime = false,
                     TweenType tweenType = TweenType::Frame);
// A uniform scale (v, v, v).
TweenCasePtr DOScale(PlacementTarget tweenObject, float resultValue, float time, float delay = 0.f,
                     bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
TweenCasePtr DOScaleX(PlacementTarget tweenObject, float resultValue, float time, float delay = 0.f,
                      bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
TweenCasePtr DOScaleY(PlacementTarget tweenObject, float resultValue, float time, float delay = 0.f,
                      bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
TweenCasePtr DOScaleZ(PlacementTarget tweenObject, float resultValue, float time, float delay = 0.f,
                      bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
// Grows to firstScale in firstScaleTime, then settles to secondScale in secondScaleTime.
TweenCasePtr DOPushScale(PlacementTarget tweenObject, glm::vec3 firstScale, glm::vec3 secondScale,
                         float firstScaleTime, float secondScaleTime,
                         Ease::Type firstScaleEasing = Ease::Type::Linear,
                         Ease::Type secondScaleEasing = Ease::Type::Linear, float delay = 0.f,
                         bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
TweenCasePtr DOPushScale(PlacementTarget tweenObject, float firstScale, float secondScale,
                         float firstScaleTime, float secondScaleTime,
                         Ease::Type firstScaleEasing = Ease::Type::Linear,
                         Ease::Type secondScaleEasing = Ease::Type::Linear, float delay = 0.f,
                         bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
// Uniform scale from minValue up to maxValue in the first half of `time` and back; always
// on the Frame list.
TweenCasePtr DOPingPongScale(PlacementTarget tweenObject, float minValue, float maxValue,
                             float time, Ease::Type positiveScaleEasing = Ease::Type::Linear,
                             Ease::Type negativeScaleEasing = Ease::Type::Linear, float delay = 0.f,
                             bool unscaledTime = false);

// World Euler angles (degrees), blended per angle without wrap-around.
TweenCasePtr DORotate(PlacementTarget tweenObject, glm::vec3 resultValue, float time,
                      float delay = 0.f, bool unscaledTime = false,
                      TweenType tweenType = TweenType::Frame);
TweenCasePtr DORotate(PlacementTarget tweenObject, glm::quat resultValue, float time,
                      float delay = 0.f, bool unscaledTime = false,
                      TweenType tweenType = TweenType::Frame);
TweenCasePtr DOLocalRotate(PlacementTarget tweenObject, glm::quat resultValue, float time,
                           float delay = 0.f, bool unscaledTime = false,
                           TweenType tweenType = TweenType::Frame);
// Local Euler angles; the case dies once the object itself is inactive.
TweenCasePtr DOLocalRotate(PlacementTarget tweenObject, glm::vec3 resultValue, float time,
                           float delay = 0.f, bool unscaledTime = false,
                           TweenType tweenType = TweenType::Frame);
TweenCasePtr DORotateConstant(PlacementTarget tweenObject, glm::vec3 rotationVector, float time,
                              float delay = 0.f, bool unscaledTime = false,
                              TweenType tweenType = TweenType::Frame);
TweenCasePtr DOLookAt(PlacementTarget tweenObject, glm::vec3 resultValue, float time,
                      float delay = 0.f, bool unscaledTime = false,
                      TweenType tweenType = TweenType::Frame);
TweenCasePtr DOLookAt2D(PlacementTarget tweenObject, glm::vec3 resultValue, LookAtType type,
                        float time, float delay = 0.f, bool unscaledTime = false,
                        TweenType tweenType = TweenType::Frame);

TweenCasePtr DOShake(PlacementTarget tweenObject, float magnitude, float time, float delay = 0.f,
                     bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
TweenCasePtr DOBezierMove(PlacementTarget tweenObject, glm::vec3 resultValue, float upOffset,
                          float rightOffset, float time, float delay = 0.f,
                          bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
TweenCasePtr DOBezierFollow(PlacementTarget tweenObject, PlacementTarget resultValue,
                            float upOffset, float rightOffset, float time, float delay = 0.f,
                            bool unscaledTime = false, TweenType tweenType = TweenType::Frame);
TweenCasePtr DoPath(PlacementTarget tweenObject, std::vector<glm::vec3> path, float time,
                    float delay = 0.f, bool unscaledTime = false,
                    TweenType tweenType = TweenType::Frame);
TweenCasePtr DoFollow(PlacementTarget tweenObject, PlacementTarget target, float speed,
                      float minimumDistance, float delay, bool unscaledTime = false,
                      TweenType tweenType = TweenType::Frame);

// --- Camera ---------------------------------------------------------------------------

TweenCasePtr DOFieldOfView(gridlock::Camera& tweenObject, float resultValue, float time,
                           float delay = 0.f, bool unscaledTime = false,
                           TweenType tweenType = TweenType::Frame);

// The orthographic size (half the view's height) of an orthographic camera.
TweenCasePtr DOSize(gridlock::Camera& tweenObject, float resultValue, float time, float delay = 0.f,
                    bool unscaledTime = false, TweenType tweenType = TweenType::Frame);

// --- Generic --------------------------------------------------------------------------

// Hands (startValue, resultValue, eased progress) to the action every tick and
// (startValue, resultValue, 1) on completion. tweenObject is not used.
template <class TObject, class T>
TweenCasePtr DOAction(const TObject& tweenObject,
                      std::type_identity_t<typename TweenCaseAction<T>::Action> action,
                      T startValue, T resultValue, float time, float delay = 0.f,
                      bool unscaledTime = false, TweenType tweenType = TweenType::Frame) {
    (void)tweenObject;
    auto c = MakeTweenCase<TweenCaseAction<T>>(std::move(action), std::move(startValue),
                                               std::move(resultValue));
    return Start(c, time, delay, unscaledTime, tweenType);
}

// Kills the case when it is still running; tells whether it did.
bool KillActive(const TweenCasePtr& tweenCase);

}  // namespace Kestrel::TweenExtensions
