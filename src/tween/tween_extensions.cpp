#include "tween/tween_extensions.h"

#include "tween/tween_kinds_camera.h"
#include "tween/tween_kinds_paths.h"
#include "tween/tween_kinds_placement.h"
#include "tween/tween_kinds_pulses.h"

namespace Kestrel::TweenExtensions {

TweenCasePtr Start(const TweenCasePtr& c, float time, float delay, bool unscaledTime,
                   TweenType tweenType) {
    c->duration = time;
    c->delay = delay;
    c->currentDelay = 0.f;
    c->tweenType = tweenType;
    c->isUnscaled = unscaledTime;
    return c->StartTween();
}

namespace {
template <class Kind, class... Args>
TweenCasePtr make(float time, float delay, bool unscaledTime, TweenType tweenType, Args&&... args) {
    return Start(std::make_shared<Kind>(std::forward<Args>(args)...), time, delay, unscaledTime,
                 tweenType);
}
}  // namespace

TweenCasePtr DOMove(PlacementTarget o, glm::vec3 v, float time, float delay, bool unscaled,
                    TweenType type) {
    return make<TweenCaseMove>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOMoveDelay(PlacementTarget o, glm::vec3 v, float time, float delay, bool unscaled,
                         TweenType type) {
    return DOMove(o, v, time, delay, unscaled, type);
}

TweenCasePtr DOMoveX(PlacementTarget o, float v, float time, float delay, bool unscaled,
                     TweenType type) {
    return make<TweenCaseMoveX>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOMoveY(PlacementTarget o, float v, float time, float delay, bool unscaled,
                     TweenType type) {
    return make<TweenCaseMoveY>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOMoveZ(PlacementTarget o, float v, float time, float delay, bool unscaled,
                     TweenType type) {
    return make<TweenCaseMoveZ>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOMoveXZ(PlacementTarget o, float x, float z, float time, float delay, bool unscaled,
                      TweenType type) {
    return make<TweenCaseMoveXZ>(time, delay, unscaled, type, o, x, z);
}

TweenCasePtr DOLocalMove(PlacementTarget o, glm::vec3 v, float time, float delay, bool unscaled,
                         TweenType type) {
    return make<TweenCaseLocalMove>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOLocalMoveX(PlacementTarget o, float v, float time, float delay, bool unscaled,
                          TweenType type) {
    return make<TweenCaseLocalMoveX>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOLocalMoveY(PlacementTarget o, float v, float time, float delay, bool unscaled,
                          TweenType type) {
    return make<TweenCaseLocalMoveY>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOLocalMoveZ(PlacementTarget o, float v, float time, float delay, bool unscaled,
                          TweenType type) {
    return make<TweenCaseLocalMoveZ>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOScale(PlacementTarget o, glm::vec3 v, float time, float delay, bool unscaled,
                     TweenType type) {
    return make<TweenCaseScale>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOScale(PlacementTarget o, float v, float time, float delay, bool unscaled,
                     TweenType type) {
    return DOScale(o, glm::vec3(v), time, delay, unscaled, type);
}

TweenCasePtr DOScaleX(PlacementTarget o, float v, float time, float delay, bool unscaled,
                      TweenType type) {
    return make<TweenCaseScaleX>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOScaleY(PlacementTarget o, float v, float time, float delay, bool unscaled,
                      TweenType type) {
    return make<TweenCaseScaleY>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOScaleZ(PlacementTarget o, float v, float time, float delay, bool unscaled,
                      TweenType type) {
    return make<TweenCaseScaleZ>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOPushScale(PlacementTarget o, glm::vec3 firstScale, glm::vec3 secondScale,
                         float firstScaleTime, float secondScaleTime, Ease::Type firstScaleEasing,
                         Ease::Type secondScaleEasing, float delay, bool unscaled, TweenType type) {
    return make<TweenCasePushScale>(firstScaleTime + secondScaleTime, delay, unscaled, type, o,
                                    firstScale, secondScale, firstScaleTime, secondScaleTime,
                                    firstScaleEasing, secondScaleEasing);
}

TweenCasePtr DOPushScale(PlacementTarget o, float firstScale, float secondScale,
                         float firstScaleTime, float secondScaleTime, Ease::Type firstScaleEasing,
                         Ease::Type secondScaleEasing, float delay, bool unscaled, TweenType type) {
    return DOPushScale(o, glm::vec3(firstScale), glm::vec3(secondScale), firstScaleTime,
                       secondScaleTime, firstScaleEasing, secondScaleEasing, delay, unscaled, type);
}

TweenCasePtr DOPingPongScale(PlacementTarget o, float minValue, float maxValue, float time,
                             Ease::Type positiveScaleEasing, Ease::Type negativeScaleEasing,
                             float delay, bool unscaled) {
    return make<TweenCasePingPongScale>(time, delay, unscaled, TweenType::Frame, o, minValue,
                                        maxValue, time, positiveScaleEasing, negativeScaleEasing);
}

TweenCasePtr DORotate(PlacementTarget o, glm::vec3 v, float time, float delay, bool unscaled,
                      TweenType type) {
    return make<TweenCaseRotateEuler>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DORotate(PlacementTarget o, glm::quat v, float time, float delay, bool unscaled,
                      TweenType type) {
    return make<TweenCaseRotate>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOLocalRotate(PlacementTarget o, glm::quat v, float time, float delay, bool unscaled,
                           TweenType type) {
    return make<TweenCaseLocalRotate>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOLocalRotate(PlacementTarget o, glm::vec3 v, float time, float delay, bool unscaled,
                           TweenType type) {
    return make<TweenCaseLocalRotateEuler>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DORotateConstant(PlacementTarget o, glm::vec3 v, float time, float delay,
                              bool unscaled, TweenType type) {
    return make<TweenCaseRotateConstant>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOLookAt(PlacementTarget o, glm::vec3 v, float time, float delay, bool unscaled,
                      TweenType type) {
    return make<TweenCaseLookAt>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOLookAt2D(PlacementTarget o, glm::vec3 v, LookAtType lookType, float time,
                        float delay, bool unscaled, TweenType type) {
    return make<TweenCaseLookAt2D>(time, delay, unscaled, type, o, v, lookType);
}

TweenCasePtr DOShake(PlacementTarget o, float magnitude, float time, float delay, bool unscaled,
                     TweenType type) {
    return make<TweenCaseShake>(time, delay, unscaled, type, o, magnitude);
}

TweenCasePtr DOBezierMove(PlacementTarget o, glm::vec3 v, float upOffset, float rightOffset,
                          float time, float delay, bool unscaled, TweenType type) {
    return make<TweenCaseBezierMove>(time, delay, unscaled, type, o, v, upOffset, rightOffset);
}

TweenCasePtr DOBezierFollow(PlacementTarget o, PlacementTarget followed, float upOffset,
                            float rightOffset, float time, float delay, bool unscaled,
                            TweenType type) {
    return make<TweenCaseBezierFollow>(time, delay, unscaled, type, o, followed, upOffset,
                                       rightOffset);
}

TweenCasePtr DoPath(PlacementTarget o, std::vector<glm::vec3> path, float time, float delay,
                    bool unscaled, TweenType type) {
    return make<TweenCasePath>(time, delay, unscaled, type, o, std::move(path));
}

TweenCasePtr DoFollow(PlacementTarget o, PlacementTarget target, float speed, float minimumDistance,
                      float delay, bool unscaled, TweenType type) {
    return make<TweenCaseFollow>(TweenCase::kForever, delay, unscaled, type, o, target, speed,
                                 minimumDistance);
}

TweenCasePtr DOFieldOfView(gridlock::Camera& camera, float v, float time, float delay,
                           bool unscaled, TweenType type) {
    return make<TweenCaseFieldOfView>(time, delay, unscaled, type, camera, v);
}

TweenCasePtr DOSize(gridlock::Camera& camera, float v, float time, float delay, bool unscaled,
                    TweenType type) {
    return make<TweenCaseOrthographicSize>(time, delay, unscaled, type, camera, v);
}

bool KillActive(const TweenCasePtr& tweenCase) {
    if (!tweenCase || !tweenCase->isActive) return false;
    tweenCase->Kill();
    return true;
}

}  // namespace Kestrel::TweenExtensions
