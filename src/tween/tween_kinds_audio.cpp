/*
 * Fades a player's volume between the level read at construction and the requested one, with
 * Invoke writing the eased blend.
 */
#include "tween/tween_kinds_audio.h"

#include "tween/tween_extensions.h"

namespace Kestrel {

TweenCaseVolume::TweenCaseVolume(gridlock::AudioPlayer& player, float result)
    : ComponentTweenCase(player, result) {
    startValue = tweenObject->volume();
}

void TweenCaseVolume::Invoke(float) {
    tweenObject->setVolume(Lerp(Interpolate(state)));
}

void TweenCaseVolume::DefaultComplete() {
    // Writes the exact result, so the final volume does not depend on where the last Invoke left
    // it.
    tweenObject->setVolume(resultValue);
}

namespace TweenExtensions {

TweenCasePtr DOVolume(gridlock::AudioPlayer& o, float v, float time, float delay, bool unscaled,
                      TweenType type) {
    return Start(MakeTweenCase<TweenCaseVolume>(o, v), time, delay, unscaled, type);
}

}  // namespace TweenExtensions

}  // namespace Kestrel
