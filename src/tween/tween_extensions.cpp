/*
 * Gives callers one function per kind of animation, which builds the matching case, starts it and
 * returns its handle. The functions hold no state of their own: they pick a case type, reorder the
 * arguments and hand them to StartNew. A few overloads widen a single number to a vector or
 * forward to a sibling. Start writes the common timing fields and lists a case that has already
 * been built, and KillActive ends one through its handle.
 */
#include "tween/tween_extensions.h"

#include "tween/tween_kinds_camera.h"
#include "tween/tween_kinds_paths.h"
#include "tween/tween_kinds_placement.h"
#include "tween/tween_kinds_pulses.h"

namespace Kestrel::TweenExtensions {

// Requires a non-null case, as the pointer is used unchecked. Whatever timing was set on the case
// before is overwritten here, including its list and its unscaled flag.
TweenCasePtr Start(const TweenCasePtr& c, float time, float delay, bool unscaledTime,
                   TweenType tweenType) {
    c->duration = time;
    c->delay = delay;
    // Time waited under an earlier delay must not count towards the new one.
    c->currentDelay = 0.f;
    c->tweenType = tweenType;
    c->isUnscaled = unscaledTime;
    // Comes last because StartTween reads tweenType to pick the list, and a next-frame case also
    // reads that list's counter there.
    return c->StartTween();
}

// The pattern for the functions below: StartNew takes time, delay, unscaled flag and list first,
// then the arguments of the case's constructor. Values and timings are often plain floats, so two
// swapped arguments would still compile. The returned case is already started, yet SetEasing can
// be chained onto it, since Interpolate reads the easing pointer on each call.
TweenCasePtr DOMove(PlacementTarget o, glm::vec3 v, float time, float delay, bool unscaled,
                    TweenType type) {
    return StartNew<TweenCaseMove>(time, delay, unscaled, type, o, v);
}

// Same behaviour as DOMove, including the argument order; the delay is an ordinary parameter in
// both.
TweenCasePtr DOMoveDelay(PlacementTarget o, glm::vec3 v, float time, float delay, bool unscaled,
                         TweenType type) {
    return DOMove(o, v, time, delay, unscaled, type);
}

TweenCasePtr DOMoveX(PlacementTarget o, float v, float time, float delay, bool unscaled,
                     TweenType type) {
    return StartNew<TweenCaseMoveX>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOMoveY(PlacementTarget o, float v, float time, float delay, bool unscaled,
                     TweenType type) {
    return StartNew<TweenCaseMoveY>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOMoveZ(PlacementTarget o, float v, float time, float delay, bool unscaled,
                     TweenType type) {
    return StartNew<TweenCaseMoveZ>(time, delay, unscaled, type, o, v);
}

// Takes two separate floats, x before z, and passes them on in that order.
TweenCasePtr DOMoveXZ(PlacementTarget o, float x, float z, float time, float delay, bool unscaled,
                      TweenType type) {
    return StartNew<TweenCaseMoveXZ>(time, delay, unscaled, type, o, x, z);
}

TweenCasePtr DOLocalMove(PlacementTarget o, glm::vec3 v, float time, float delay, bool unscaled,
                         TweenType type) {
    return StartNew<TweenCaseLocalMove>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOLocalMoveX(PlacementTarget o, float v, float time, float delay, bool unscaled,
                          TweenType type) {
    return StartNew<TweenCaseLocalMoveX>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOLocalMoveY(PlacementTarget o, float v, float time, float delay, bool unscaled,
                          TweenType type) {
    return StartNew<TweenCaseLocalMoveY>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOLocalMoveZ(PlacementTarget o, float v, float time, float delay, bool unscaled,
                          TweenType type) {
    return StartNew<TweenCaseLocalMoveZ>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOScale(PlacementTarget o, glm::vec3 v, float time, float delay, bool unscaled,
                     TweenType type) {
    return StartNew<TweenCaseScale>(time, delay, unscaled, type, o, v);
}

// Uniform form: a value of 2 becomes the vector (2, 2, 2) and goes through the vector overload.
TweenCasePtr DOScale(PlacementTarget o, float v, float time, float delay, bool unscaled,
                     TweenType type) {
    return DOScale(o, glm::vec3(v), time, delay, unscaled, type);
}

TweenCasePtr DOScaleX(PlacementTarget o, float v, float time, float delay, bool unscaled,
                      TweenType type) {
    return StartNew<TweenCaseScaleX>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOScaleY(PlacementTarget o, float v, float time, float delay, bool unscaled,
                      TweenType type) {
    return StartNew<TweenCaseScaleY>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOScaleZ(PlacementTarget o, float v, float time, float delay, bool unscaled,
                      TweenType type) {
    return StartNew<TweenCaseScaleZ>(time, delay, unscaled, type, o, v);
}

// The duration is the sum of both phases: 0.1 and 0.3 give a case of 0.4. The two times are also
// handed to the case separately, so a later SetTime changes the total but not the phase times it
// was built with.
TweenCasePtr DOPushScale(PlacementTarget o, glm::vec3 firstScale, glm::vec3 secondScale,
                         float firstScaleTime, float secondScaleTime, Ease::Type firstScaleEasing,
                         Ease::Type secondScaleEasing, float delay, bool unscaled, TweenType type) {
    return StartNew<TweenCasePushScale>(firstScaleTime + secondScaleTime, delay, unscaled, type, o,
                                        firstScale, secondScale, firstScaleTime, secondScaleTime,
                                        firstScaleEasing, secondScaleEasing);
}

// Widens both scales to uniform vectors, so 1.2 and 1 become (1.2, 1.2, 1.2) and (1, 1, 1), and
// leaves the summing of the times to the vector overload.
TweenCasePtr DOPushScale(PlacementTarget o, float firstScale, float secondScale,
                         float firstScaleTime, float secondScaleTime, Ease::Type firstScaleEasing,
                         Ease::Type secondScaleEasing, float delay, bool unscaled, TweenType type) {
    return DOPushScale(o, glm::vec3(firstScale), glm::vec3(secondScale), firstScaleTime,
                       secondScaleTime, firstScaleEasing, secondScaleEasing, delay, unscaled, type);
}

// Has no list parameter and runs on the Frame list. The time is passed twice, once as the case's
// duration and once to its constructor, so SetTime on the result changes just the first of them.
TweenCasePtr DOPingPongScale(PlacementTarget o, float minValue, float maxValue, float time,
                             Ease::Type positiveScaleEasing, Ease::Type negativeScaleEasing,
                             float delay, bool unscaled) {
    return StartNew<TweenCasePingPongScale>(time, delay, unscaled, TweenType::Frame, o, minValue,
                                            maxValue, time, positiveScaleEasing,
                                            negativeScaleEasing);
}

// The type of the argument selects the kind: a vec3 builds the Euler case, a quat the quaternion
// one. The local pair below is split the same way.
TweenCasePtr DORotate(PlacementTarget o, glm::vec3 v, float time, float delay, bool unscaled,
                      TweenType type) {
    return StartNew<TweenCaseRotateEuler>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DORotate(PlacementTarget o, glm::quat v, float time, float delay, bool unscaled,
                      TweenType type) {
    return StartNew<TweenCaseRotate>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOLocalRotate(PlacementTarget o, glm::quat v, float time, float delay, bool unscaled,
                           TweenType type) {
    return StartNew<TweenCaseLocalRotate>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOLocalRotate(PlacementTarget o, glm::vec3 v, float time, float delay, bool unscaled,
                           TweenType type) {
    return StartNew<TweenCaseLocalRotateEuler>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DORotateConstant(PlacementTarget o, glm::vec3 v, float time, float delay,
                              bool unscaled, TweenType type) {
    return StartNew<TweenCaseRotateConstant>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOLookAt(PlacementTarget o, glm::vec3 v, float time, float delay, bool unscaled,
                      TweenType type) {
    return StartNew<TweenCaseLookAt>(time, delay, unscaled, type, o, v);
}

// lookType stands before the time here but goes last to the constructor.
TweenCasePtr DOLookAt2D(PlacementTarget o, glm::vec3 v, LookAtType lookType, float time,
                        float delay, bool unscaled, TweenType type) {
    return StartNew<TweenCaseLookAt2D>(time, delay, unscaled, type, o, v, lookType);
}

// Takes a strength instead of a value to reach.
TweenCasePtr DOShake(PlacementTarget o, float magnitude, float time, float delay, bool unscaled,
                     TweenType type) {
    return StartNew<TweenCaseShake>(time, delay, unscaled, type, o, magnitude);
}

// The two offsets are adjacent floats, up before right, and the constructor expects the same
// order.
TweenCasePtr DOBezierMove(PlacementTarget o, glm::vec3 v, float upOffset, float rightOffset,
                          float time, float delay, bool unscaled, TweenType type) {
    return StartNew<TweenCaseBezierMove>(time, delay, unscaled, type, o, v, upOffset, rightOffset);
}

// Takes a second target in place of a fixed end point, so the case is built with both objects.
TweenCasePtr DOBezierFollow(PlacementTarget o, PlacementTarget followed, float upOffset,
                            float rightOffset, float time, float delay, bool unscaled,
                            TweenType type) {
    return StartNew<TweenCaseBezierFollow>(time, delay, unscaled, type, o, followed, upOffset,
                                           rightOffset);
}

// The path is taken by value and moved into the call: a caller that passes a temporary or moves
// its vector in avoids copying the points.
TweenCasePtr DoPath(PlacementTarget o, std::vector<glm::vec3> path, float time, float delay,
                    bool unscaled, TweenType type) {
    return StartNew<TweenCasePath>(time, delay, unscaled, type, o, std::move(path));
}

// There is no time parameter. The duration is the largest float, so a step of 0.02 seconds adds
// practically nothing to the progress and the case does not run out by time. It has to end another
// way, such as Complete or Kill on the returned handle, which is worth keeping for that reason.
TweenCasePtr DoFollow(PlacementTarget o, PlacementTarget target, float speed, float minimumDistance,
                      float delay, bool unscaled, TweenType type) {
    return StartNew<TweenCaseFollow>(TweenCase::kForever, delay, unscaled, type, o, target, speed,
                                     minimumDistance);
}

// The camera functions take a reference, so unlike a pointer there is no null case to handle here.
TweenCasePtr DOFieldOfView(gridlock::Camera& camera, float v, float time, float delay,
                           bool unscaled, TweenType type) {
    return StartNew<TweenCaseFieldOfView>(time, delay, unscaled, type, camera, v);
}

TweenCasePtr DOSize(gridlock::Camera& camera, float v, float time, float delay, bool unscaled,
                    TweenType type) {
    return StartNew<TweenCaseOrthographicSize>(time, delay, unscaled, type, camera, v);
}

// True means this call did the killing. A null handle or an inactive case gives false, and since
// Kill clears isActive, a repeated call on the same case gives false as well. The caller's handle
// is left as it is, not reset. As with any kill, neither the end value nor the completion
// callbacks follow.
bool KillActive(const TweenCasePtr& tweenCase) {
    if (!tweenCase || !tweenCase->isActive) return false;
    tweenCase->Kill();
    return true;
}

}  // namespace Kestrel::TweenExtensions
