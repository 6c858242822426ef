#include "tween/tween_kinds_camera.h"

namespace Kestrel {

TweenCaseFieldOfView::TweenCaseFieldOfView(gridlock::Camera& camera, float result)
    : TweenCaseFunction<gridlock::Camera*, float>(&camera, result), camera_(&camera) {
    parentObject = &camera.object();
    startValue = camera.fieldOfView();
}

void TweenCaseFieldOfView::Invoke(float) {
    tweenObject->setFieldOfView(Lerp(Interpolate(state)));
}

void TweenCaseFieldOfView::DefaultComplete() {
    tweenObject->setFieldOfView(resultValue);
}

}  // namespace Kestrel
