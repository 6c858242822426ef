/*
 * Animates UI elements: anchored position, size, preferred height, colour, alpha, fill amount and
 * font size. A kind reads its start from the target when constructed, blends towards the result by
 * the eased state in Invoke, and writes a fixed final value in DefaultComplete. Because the start
 * is taken at construction, a change made to the target during a delay does not move it. The DO
 * functions choose the kind, often by argument type alone, and pass it to StartNew with the
 * timing.
 */
#include "tween/tween_kinds_ui.h"

#include <cmath>

#include "platform/core/random.h"
#include "tween/rotation_math.h"
#include "tween/tween_extensions.h"

namespace Kestrel {

namespace {
// Does not limit t to the range 0 to 1, so overshooting easings extrapolate: a channel going from
// 0.2 to 0.8 reaches 0.86 at t = 1.1.
gridlock::Color lerpColor(gridlock::Color a, gridlock::Color b, float t) {
    return gridlock::Color::lerpUnclamped(a, b, t);
}
}  // namespace

TweenCaseAnchoredPosition::TweenCaseAnchoredPosition(RectTarget target, glm::vec2 result)
    : ComponentTweenCase(target.node(), result) {
    // The start must be read in the constructor body, once the base has set tweenObject.
    startValue = tweenObject->anchoredPosition();
}

void TweenCaseAnchoredPosition::Invoke(float) {
    tweenObject->setAnchoredPosition(Lerp(Interpolate(state)));
}

void TweenCaseAnchoredPosition::DefaultComplete() {
    tweenObject->setAnchoredPosition(resultValue);
}

TweenCaseAnchoredPosition3D::TweenCaseAnchoredPosition3D(RectTarget target, glm::vec3 result)
    : ComponentTweenCase(target.node(), result) {
    // Uses the three-component accessors throughout, so z is animated along with x and y; the
    // two-component kind above handles only x and y.
    startValue = tweenObject->anchoredPosition3D();
}

void TweenCaseAnchoredPosition3D::Invoke(float) {
    tweenObject->setAnchoredPosition3D(Lerp(Interpolate(state)));
}

void TweenCaseAnchoredPosition3D::DefaultComplete() {
    tweenObject->setAnchoredPosition3D(resultValue);
}

TweenCaseAnchoredPositionWithVerticalOffset::TweenCaseAnchoredPositionWithVerticalOffset(
    RectTarget target, glm::vec2 result, gridlock::Curve curve)
    : ComponentTweenCase(target.node(), result), verticalOffset(std::move(curve)) {
    startValue = tweenObject->anchoredPosition();
}

void TweenCaseAnchoredPositionWithVerticalOffset::Invoke(float) {
    // The easing and the curve are separate: the curve is sampled at the raw state, so the chosen
    // easing does not shift where its peaks fall in time.
    const float eased = Interpolate(state);
    const float offset = verticalOffset.evaluate(state);
    // The curve multiplies the target height and is not added to it. From y 0 to 100 with eased
    // 0.5 and offset 1.2, y becomes (100 * 1.2 - 0) * 0.5 = 60, while x follows the plain blend. A
    // result y of 0 therefore leaves the curve without effect.
    tweenObject->setAnchoredPosition(
        {startValue.x + (resultValue.x - startValue.x) * eased,
         startValue.y + (resultValue.y * offset - startValue.y) * eased});
}

void TweenCaseAnchoredPositionWithVerticalOffset::DefaultComplete() {
    // The curve plays no part here, so one that ends at 1 meets this position without a jump.
    tweenObject->setAnchoredPosition(resultValue);
}

TweenCaseAnchoredPositionShake::TweenCaseAnchoredPositionShake(RectTarget target,
                                                               float shakeMagnitude)
    : tweenObject(&target.node()),
      startPosition(target.node().anchoredPosition()),
      magnitude(shakeMagnitude),
      target_(&target.node()) {
    parentObject = &target.node().object();
}

void TweenCaseAnchoredPositionShake::Invoke(float) {
    // A new offset is drawn on each tick and added to the stored start, not to the current
    // position, so the shakes do not add up to a drift.
    glm::vec2 offset = tweenmath::insideUnitCircle(gridlock::Random::global());
    // The eased state scales the strength, so with an easing that rises from 0 to 1 the shake
    // builds up. With magnitude 10 and eased 0.5, the drawn offset is multiplied by 5.
    tweenObject->setAnchoredPosition(startPosition + offset * magnitude * Interpolate(state));
}

void TweenCaseAnchoredPositionShake::DefaultComplete() {
    // The last tick leaves the element displaced, so completion has to put it back at its start.
    tweenObject->setAnchoredPosition(startPosition);
}

TweenCaseSize::TweenCaseSize(RectTarget target, glm::vec2 result)
    : ComponentTweenCase(target.node(), result) {
    startValue = tweenObject->size();
}

void TweenCaseSize::Invoke(float) {
    tweenObject->setSize(Lerp(Interpolate(state)));
}

void TweenCaseSize::DefaultComplete() {
    tweenObject->setSize(resultValue);
}

TweenCaseSizeScale::TweenCaseSizeScale(RectTarget target, float factor)
    : ComponentTweenCase(target.node(), target.node().size() * factor) {
    startValue = tweenObject->size();
}

void TweenCaseSizeScale::Invoke(float) {
    // From here on the kind behaves like TweenCaseSize; the factor is not kept.
    tweenObject->setSize(Lerp(Interpolate(state)));
}

void TweenCaseSizeScale::DefaultComplete() {
    tweenObject->setSize(resultValue);
}

TweenCasePreferredHeight::TweenCasePreferredHeight(gridlock::LayoutElement& target, float result)
    : ComponentTweenCase(target, result) {
    startValue = tweenObject->preferredHeight();
}

void TweenCasePreferredHeight::Invoke(float) {
    // Sets only the preferred height, and the space the element finally gets is up to the layout
    // that reads it.
    tweenObject->setPreferredHeight(Lerp(Interpolate(state)));
}

void TweenCasePreferredHeight::DefaultComplete() {
    tweenObject->setPreferredHeight(resultValue);
}

TweenCaseGraphicColor::TweenCaseGraphicColor(gridlock::Graphic& target, gridlock::Color result)
    : ComponentTweenCase(target, result) {
    startValue = tweenObject->color();
}

void TweenCaseGraphicColor::Invoke(float) {
    // Blends the whole colour value, so a colour set by other code while this runs is replaced at
    // the next tick.
    tweenObject->setColor(lerpColor(startValue, resultValue, Interpolate(state)));
}

void TweenCaseGraphicColor::DefaultComplete() {
    tweenObject->setColor(resultValue);
}

TweenCaseGraphicFade::TweenCaseGraphicFade(gridlock::Graphic& target, float result)
    : ComponentTweenCase(target, result) {
    // Reads and writes through the alpha accessors instead of the whole colour, so no colour
    // captured at the start is written back over the current one.
    startValue = tweenObject->alpha();
}

void TweenCaseGraphicFade::Invoke(float) {
    tweenObject->setAlpha(Lerp(Interpolate(state)));
}

void TweenCaseGraphicFade::DefaultComplete() {
    tweenObject->setAlpha(resultValue);
}

TweenCaseFillAmount::TweenCaseFillAmount(gridlock::Image& target, float result)
    : ComponentTweenCase(target, result) {
    startValue = tweenObject->fillAmount();
}

void TweenCaseFillAmount::Invoke(float) {
    // An overshooting easing can ask for a fill beyond the result, as no limit is applied before
    // the setter.
    tweenObject->setFillAmount(Lerp(Interpolate(state)));
}

void TweenCaseFillAmount::DefaultComplete() {
    tweenObject->setFillAmount(resultValue);
}

TweenCaseFontSize::TweenCaseFontSize(gridlock::Text& target, int result)
    : ComponentTweenCase(target, result) {
    // The cast drops any fraction, so text at 14.7 starts from 14 and may step down slightly on
    // the first tick.
    startValue = static_cast<int>(tweenObject->fontSize());
}

void TweenCaseFontSize::Invoke(float) {
    // The blend is done in float, since integer arithmetic would lose the progress between whole
    // sizes.
    const float size = static_cast<float>(startValue) +
                       static_cast<float>(resultValue - startValue) * Interpolate(state);
    // Casting to int and back keeps the written sizes whole: from 10 to 20 at eased 0.37 the blend
    // is 13.7 and the text gets 13.
    tweenObject->setFontSize(static_cast<float>(static_cast<int>(size)));
}

void TweenCaseFontSize::DefaultComplete() {
    tweenObject->setFontSize(static_cast<float>(resultValue));
}

TweenCaseRichTextFontSize::TweenCaseRichTextFontSize(gridlock::Text& target, float result)
    : ComponentTweenCase(target, result) {
    // Keeps the fraction of the current size, unlike the integer kind above.
    startValue = tweenObject->fontSize();
}

void TweenCaseRichTextFontSize::Invoke(float) {
    // Ticks write whole sizes even though both ends may be fractional: from 14.5 to 20.5 at eased
    // 0.5 the blend is 17.5 and 17 is written.
    tweenObject->setFontSize(std::trunc(Lerp(Interpolate(state))));
}

void TweenCaseRichTextFontSize::DefaultComplete() {
    // Written without truncation, so a fractional result such as 20.5 is reached only here.
    tweenObject->setFontSize(resultValue);
}

TweenCaseGroupFade::TweenCaseGroupFade(gridlock::TransparencyGroup& target, float result)
    : ComponentTweenCase(target, result) {
    startValue = tweenObject->alpha();
}

void TweenCaseGroupFade::Invoke(float) {
    // Fades through the group's single alpha value, so the colours of the individual graphics are
    // not written.
    tweenObject->setAlpha(Lerp(Interpolate(state)));
}

void TweenCaseGroupFade::DefaultComplete() {
    tweenObject->setAlpha(resultValue);
}

namespace TweenExtensions {

TweenCasePtr DOAnchoredPosition(RectTarget o, glm::vec2 v, float time, float delay, bool unscaled,
                                TweenType type) {
    return StartNew<TweenCaseAnchoredPosition>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOAnchoredPosition(RectTarget o, glm::vec3 v, float time, float delay, bool unscaled,
                                TweenType type) {
    // The vector type alone selects the kind: a vec3 argument animates z as well, while a vec2
    // goes to the overload above.
    return StartNew<TweenCaseAnchoredPosition3D>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOAnchoredPositionWithVerticalOffset(gridlock::RectNode& o, glm::vec2 v,
                                                  gridlock::Curve verticalOffset, float time,
                                                  float delay, bool unscaled, TweenType type) {
    // This function takes a node reference, so it wraps it in the RectTarget the constructor
    // expects. The curve is moved on because the case keeps its own.
    return StartNew<TweenCaseAnchoredPositionWithVerticalOffset>(
        time, delay, unscaled, type, RectTarget(o), v, std::move(verticalOffset));
}

TweenCasePtr DOAnchoredPositionShake(RectTarget o, float magnitude, float time, float delay,
                                     bool unscaled, TweenType type) {
    return StartNew<TweenCaseAnchoredPositionShake>(time, delay, unscaled, type, o, magnitude);
}

TweenCasePtr DOSizeScale(RectTarget o, float factor, float time, float delay, bool unscaled,
                         TweenType type) {
    return StartNew<TweenCaseSizeScale>(time, delay, unscaled, type, o, factor);
}

TweenCasePtr DOSize(RectTarget o, glm::vec3 v, float time, float delay, bool unscaled,
                    TweenType type) {
    // The size is taken as a vec3 but only x and y are used; z is dropped by the conversion.
    return StartNew<TweenCaseSize>(time, delay, unscaled, type, o, glm::vec2(v));
}

TweenCasePtr DOPreferredHeight(gridlock::LayoutElement& o, float v, float time, float delay,
                               bool unscaled, TweenType type) {
    return StartNew<TweenCasePreferredHeight>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOColor(gridlock::Graphic& o, gridlock::Color v, float time, float delay,
                     bool unscaled, TweenType type) {
    return StartNew<TweenCaseGraphicColor>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOFade(gridlock::Graphic& o, float v, float time, float delay, bool unscaled,
                    TweenType type) {
    return StartNew<TweenCaseGraphicFade>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOFillAmount(gridlock::Image& o, float v, float time, float delay, bool unscaled,
                          TweenType type) {
    return StartNew<TweenCaseFillAmount>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOFontSize(gridlock::Text& o, int v, float time, float delay, bool unscaled,
                        TweenType type) {
    // An int size picks the whole-number kind and a float size the one below, so writing 24 or
    // 24.f at the call decides whether fractions of the start and result are kept.
    return StartNew<TweenCaseFontSize>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOFontSize(gridlock::Text& o, float v, float time, float delay, bool unscaled,
                        TweenType type) {
    return StartNew<TweenCaseRichTextFontSize>(time, delay, unscaled, type, o, v);
}

TweenCasePtr DOFade(gridlock::TransparencyGroup& o, float v, float time, float delay, bool unscaled,
                    TweenType type) {
    // Shares its name with the Graphic overload; the target's type decides whether one graphic or
    // a whole group is faded.
    return StartNew<TweenCaseGroupFade>(time, delay, unscaled, type, o, v);
}

}  // namespace TweenExtensions

}  // namespace Kestrel
