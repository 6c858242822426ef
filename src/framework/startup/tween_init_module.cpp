/*
 * Adds the tween scheduler to an object, then passes the three list sizes and the easing settings
 * to static functions. The start-up path only forwards its object to CreateScheduler, so both ways
 * in share one set-up.
 */
#include "framework/startup/tween_init_module.h"

#include "framework/startup/initialiser.h"
#include "platform/core/scene_object.h"
#include "tween/ease.h"
#include "tween/tween.h"

namespace Kestrel {

void TweenInitModule::CreateComponent(Initialiser& initialiser) {
    CreateScheduler(initialiser.object());
}

Tween* TweenInitModule::CreateScheduler(gridlock::SceneObject& initialiserObject) const {
    Tween* tween = initialiserObject.addComponent<Tween>();
    Tween::Init(tweensUpdateCount, tweensFixedUpdateCount, tweensLateUpdateCount);
    Ease::Initialise(easingSettings);
    return tween;
}

}  // namespace Kestrel
