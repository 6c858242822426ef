#pragma once
// The start-up step of the tween engine: adds the scheduler to the start-up object, sizes
// its three lists and registers the custom easing curves. The start-up module list runs it
// (module name "Tween"); until that list exists, call CreateComponent directly.

#include "platform/core/scene_object.h"
#include "tween/custom_easing_function.h"

namespace Kestrel {

class Tween;

class TweenInitModule {
  public:
    static constexpr const char* kModuleName = "Tween";

    const char* ModuleName() const { return kModuleName; }
    // Adds the scheduler to `initialiserObject`, calls Tween::Init with the capacities and
    // Ease::Initialise with the easing settings. Returns the scheduler.
    Tween* CreateComponent(gridlock::SceneObject& initialiserObject) const;

    EasingSettings easingSettings;
    int frameTweensCapacity = 300;
    int physicsStepTweensCapacity = 30;
    int lateFrameTweensCapacity = 0;
};

}  // namespace Kestrel
