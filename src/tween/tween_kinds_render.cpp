/*
 * Animates shader properties on a material or through a renderer's property block, and provides
 * two waits that end when an animator or particle emitter has finished. The property kinds read
 * their start in the constructor, write a blend on each tick and write the exact result on
 * completion. The waits ignore progress: they poll their target in Invoke and call Complete
 * themselves. The functions at the end wrap each kind in StartNew with the caller's timing.
 */
#include "tween/tween_kinds_render.h"

#include "tween/tween_extensions.h"

namespace Kestrel {

TweenCaseMaterialColor::TweenCaseMaterialColor(std::shared_ptr<gridlock::Material> material, int id,
                                               gridlock::Color result)
    : TweenCaseFunction(std::move(material), result), colorID(id) {
    // A null material skips the read, leaving Validate to report the case as invalid. Invoke
    // dereferences the material without a test of its own and so depends on Validate having
    // passed.
    if (tweenObject) startValue = tweenObject->getColor(colorID);
}

void TweenCaseMaterialColor::Invoke(float) {
    // The blend is unclamped, so an easing that overshoots 1 takes the colour beyond the result
    // for a while; completion then sets the exact colour.
    tweenObject->setColor(
        colorID, gridlock::Color::lerpUnclamped(startValue, resultValue, Interpolate(state)));
}

void TweenCaseMaterialColor::DefaultComplete() {
    tweenObject->setColor(colorID, resultValue);
}

TweenCaseMaterialFloat::TweenCaseMaterialFloat(std::shared_ptr<gridlock::Material> material, int id,
                                               float result)
    : TweenCaseFunction(std::move(material), result), floatID(id) {
    if (tweenObject) startValue = tweenObject->getFloat(floatID);
}

void TweenCaseMaterialFloat::Invoke(float) {
    tweenObject->setFloat(floatID, Lerp(Interpolate(state)));
}

void TweenCaseMaterialFloat::DefaultComplete() {
    tweenObject->setFloat(floatID, resultValue);
}

TweenCasePropertyBlockColor::TweenCasePropertyBlockColor(
    gridlock::MeshRenderer& renderer, int colorID, std::shared_ptr<gridlock::PropertyBlock> block,
    gridlock::Color result)
    : PropertyBlockTweenCase(renderer, colorID, std::move(block), result) {
    // Reads the member and not the block parameter, which has been moved from by now. The base
    // constructor has already replaced a null block with an empty one, so there is an object to
    // read.
    startValue = materialPropertyBlock->getColor(propertyID);
}

void TweenCasePropertyBlockColor::Invoke(float) {
    const gridlock::Color value =
        gridlock::Color::lerpUnclamped(startValue, resultValue, Interpolate(state));
    // The lambda captures by reference, which holds because writeThrough runs it before returning.
    // It must not be stored for later.
    writeThrough([&](gridlock::PropertyBlock& b) { b.setColor(propertyID, value); });
}

void TweenCasePropertyBlockColor::DefaultComplete() {
    // Completion also goes through writeThrough, so the renderer's other block properties are
    // fetched first and kept when the final value is written.
    writeThrough([&](gridlock::PropertyBlock& b) { b.setColor(propertyID, resultValue); });
}

TweenCasePropertyBlockFloat::TweenCasePropertyBlockFloat(
    gridlock::MeshRenderer& renderer, int floatID, std::shared_ptr<gridlock::PropertyBlock> block,
    float result)
    : PropertyBlockTweenCase(renderer, floatID, std::move(block), result) {
    // As in the colour kind, the start comes from the block as handed over, before any fetch from
    // the renderer.
    startValue = materialPropertyBlock->getFloat(propertyID);
}

void TweenCasePropertyBlockFloat::Invoke(float) {
    const float value = Lerp(Interpolate(state));
    writeThrough([&](gridlock::PropertyBlock& b) { b.setFloat(propertyID, value); });
}

void TweenCasePropertyBlockFloat::DefaultComplete() {
    writeThrough([&](gridlock::PropertyBlock& b) { b.setFloat(propertyID, resultValue); });
}

AnimationWaitTweenCase::AnimationWaitTweenCase(gridlock::Animator& animator)
    : tweenObject(&animator) {}

void AnimationWaitTweenCase::Invoke(float) {
    // The handle is resolved once per tick, and the null test comes first so that isPlaying is not
    // called on an animator that is gone.
    const gridlock::Animator* animator = tweenObject.get();
    if (!animator || !animator->isPlaying()) Complete();
}

ParticleSystemWaitTweenCase::ParticleSystemWaitTweenCase(gridlock::ParticleEmitter& particleSystem)
    : tweenObject(&particleSystem) {}

void ParticleSystemWaitTweenCase::Invoke(float) {
    const gridlock::ParticleEmitter* emitter = tweenObject.get();
    // Passing true includes child emitters, so a parent that has run out keeps the wait going
    // while a child still has live particles.
    if (!emitter || !emitter->isAlive(true)) Complete();
}

namespace TweenExtensions {

TweenCasePtr DOColor(std::shared_ptr<gridlock::Material> o, int colorID, gridlock::Color v,
                     float time, float delay, bool unscaled, TweenType type) {
    // Moving the pointer hands the caller's share of the material to the case, which keeps the
    // material alive while the case exists.
    return StartNew<TweenCaseMaterialColor>(time, delay, unscaled, type, std::move(o), colorID, v);
}

TweenCasePtr DoFloat(std::shared_ptr<gridlock::Material> o, int floatId, float v, float time,
                     float delay, bool unscaled, TweenType type) {
    return StartNew<TweenCaseMaterialFloat>(time, delay, unscaled, type, std::move(o), floatId, v);
}

TweenCasePtr DOPropertyBlockColor(gridlock::MeshRenderer& o, int colorID,
                                  std::shared_ptr<gridlock::PropertyBlock> block, gridlock::Color v,
                                  float time, float delay, bool unscaled, TweenType type) {
    // The block is shared and not copied. A caller that keeps its own pointer will see the
    // contents refilled from the renderer on each tick.
    return StartNew<TweenCasePropertyBlockColor>(time, delay, unscaled, type, o, colorID,
                                                 std::move(block), v);
}

TweenCasePtr DOPropertyBlockFloat(gridlock::MeshRenderer& o, int floatID,
                                  std::shared_ptr<gridlock::PropertyBlock> block, float v,
                                  float time, float delay, bool unscaled, TweenType type) {
    return StartNew<TweenCasePropertyBlockFloat>(time, delay, unscaled, type, o, floatID,
                                                 std::move(block), v);
}

TweenCasePtr WaitForEnd(gridlock::Animator& o, float delay, bool unscaled, TweenType type) {
    // A wait has no length of its own, so kForever is passed as the time and the end comes from
    // Complete in Invoke.
    return StartNew<AnimationWaitTweenCase>(TweenCase::kForever, delay, unscaled, type, o);
}

TweenCasePtr WaitForEnd(gridlock::ParticleEmitter& o, float delay, bool unscaled, TweenType type) {
    return StartNew<ParticleSystemWaitTweenCase>(TweenCase::kForever, delay, unscaled, type, o);
}

}  // namespace TweenExtensions

}  // namespace Kestrel
