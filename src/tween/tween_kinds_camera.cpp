/*
 * Animates one camera setting per case, field of view or orthographic size, from the value read at
 * construction to the requested one. Invoke writes through the plain tweenObject pointer, so
 * Validate must have found camera_ alive first.
 */
#include "tween/tween_kinds_camera.h"

namespace Kestrel {

TweenCaseFieldOfView::TweenCaseFieldOfView(gridlock::Camera& camera, float result)
    : TweenCaseFunction<gridlock::Camera*, float>(&camera, result), camera_(&camera) {
    // Ties the case to the camera's object, while camera_ tracks the component itself.
    parentObject = &camera.object();
    startValue = camera.fieldOfView();
}

void TweenCaseFieldOfView::Invoke(float) {
    tweenObject->setFieldOfView(Lerp(Interpolate(state)));
}

void TweenCaseFieldOfView::DefaultComplete() {
    tweenObject->setFieldOfView(resultValue);
}

TweenCaseOrthographicSize::TweenCaseOrthographicSize(gridlock::Camera& camera, float result)
    : TweenCaseFunction<gridlock::Camera*, float>(&camera, result), camera_(&camera) {
    parentObject = &camera.object();
    startValue = camera.orthographicSize();
}

void TweenCaseOrthographicSize::Invoke(float) {
    tweenObject->setOrthographicSize(Lerp(Interpolate(state)));
}

void TweenCaseOrthographicSize::DefaultComplete() {
    tweenObject->setOrthographicSize(resultValue);
}

}  // namespace Kestrel
