/*
 * Attaches the Tween component before the static set-up calls, which take the capacities and
 * easing settings as they stand then.
 */
#include "tween/tween_init_module.h"

#include "tween/ease.h"
#include "tween/tween.h"

namespace Kestrel {

Tween* TweenInitModule::CreateComponent(gridlock::SceneObject& initialiserObject) const {
    Tween* tween = initialiserObject.addComponent<Tween>();
    Tween::Init(frameTweensCapacity, physicsStepTweensCapacity, lateFrameTweensCapacity);
    Ease::Initialise(easingSettings);
    return tween;
}

}  // namespace Kestrel
