/*
 * Implements a two-axis world move and four rotation kinds that differ in space (world or local)
 * and in form (Euler angles or quaternion). The start is captured in the constructor, so it is the
 * placement at creation and not at the first tick. Invoke eases the case's state and writes a
 * blend of start and result to the transform, while DefaultComplete writes the exact result
 * whatever the progress.
 */
#include "tween/tween_kinds_placement.h"

#include "tween/rotation_math.h"

namespace Kestrel {

TweenCaseMoveXZ::TweenCaseMoveXZ(PlacementTarget target, float x, float z)
    : tweenObject(&target.transform()), resultValueX(x), resultValueZ(z) {
    parentObject = &target.object();
    glm::vec3 p = tweenObject->position();
    startValueX = p.x;
    startValueZ = p.z;
}

void TweenCaseMoveXZ::Invoke(float) {
    lastEasedState = Interpolate(state);
    // Only y comes from this read. Changes made elsewhere to x and z are overwritten, since both
    // are rebuilt from the stored start.
    glm::vec3 p = tweenObject->position();
    // From 2 to 10, an eased value of 0.25 gives 2 + 8 * 0.25 = 4. Nothing limits the value here,
    // so an easing that overshoots 1 carries the object past the result.
    p.x = startValueX + (resultValueX - startValueX) * lastEasedState;
    p.z = startValueZ + (resultValueZ - startValueZ) * lastEasedState;
    tweenObject->setPosition(p);
}

void TweenCaseMoveXZ::DefaultComplete() {
    glm::vec3 p = tweenObject->position();
    p.x = resultValueX;
    p.z = resultValueZ;
    tweenObject->setPosition(p);
}

TweenCaseRotateEuler::TweenCaseRotateEuler(PlacementTarget target, glm::vec3 result)
    : TransformTweenCase<glm::vec3>(target, result) {
    startValue = tweenObject->eulerAngles();
}

void TweenCaseRotateEuler::Invoke(float) {
    tweenObject->setEulerAngles(Lerp(Interpolate(state)));
}

void TweenCaseRotateEuler::DefaultComplete() {
    tweenObject->setEulerAngles(resultValue);
}

TweenCaseLocalRotateEuler::TweenCaseLocalRotateEuler(PlacementTarget target, glm::vec3 result)
    : TransformTweenCase<glm::vec3>(target, result) {
    startValue = tweenObject->localEulerAngles();
}

bool TweenCaseLocalRotateEuler::Validate() {
    // The handle is resolved once and tested for null first, because activeSelf can only be asked
    // of an object that still exists.
    gridlock::SceneObject* object = parentObject.get();
    return object && object->activeSelf();
}

void TweenCaseLocalRotateEuler::Invoke(float) {
    tweenObject->setLocalEulerAngles(Lerp(Interpolate(state)));
}

void TweenCaseLocalRotateEuler::DefaultComplete() {
    tweenObject->setLocalEulerAngles(resultValue);
}

TweenCaseRotate::TweenCaseRotate(PlacementTarget target, glm::quat result)
    : TransformTweenCase<glm::quat>(target, result) {
    startValue = tweenObject->rotation();
}

void TweenCaseRotate::Invoke(float) {
    tweenObject->setRotation(tweenmath::lerpUnclamped(startValue, resultValue, Interpolate(state)));
}

void TweenCaseRotate::DefaultComplete() {
    tweenObject->setRotation(resultValue);
}

TweenCaseLocalRotate::TweenCaseLocalRotate(PlacementTarget target, glm::quat result)
    : TransformTweenCase<glm::quat>(target, result) {
    startValue = tweenObject->localRotation();
}

void TweenCaseLocalRotate::Invoke(float) {
    tweenObject->setLocalRotation(
        tweenmath::lerpUnclamped(startValue, resultValue, Interpolate(state)));
}

void TweenCaseLocalRotate::DefaultComplete() {
    tweenObject->setLocalRotation(resultValue);
}

}  // namespace Kestrel
