#pragma once
// Adds the tween scheduler to the start-up object, sizes its three lists and registers the
// custom easing curves. List it before any module that animates or runs timed routines on
// the scheduler's host.

#include "framework/startup/init_module.h"
#include "platform/core/scene_object.h"
#include "tween/custom_easing_function.h"

namespace Kestrel {

class Tween;

class TweenInitModule final : public InitModule {
  public:
    static constexpr RegisterModuleAttribute kRegisterModule{"Core/Tween"};
    static constexpr const char* kModuleName = "Tween";

    TweenInitModule() : InitModule(kModuleName) {}
    void CreateComponent(Initialiser& initialiser) override;
    // The scheduler on any object (tools and tests without a start-up object).
    Tween* CreateScheduler(gridlock::SceneObject& initialiserObject) const;

    // Authored.
    int tweensUpdateCount = 300;      // Frame list
    int tweensFixedUpdateCount = 30;  // PhysicsStep list
    int tweensLateUpdateCount = 0;    // LateFrame list
    // Carried from the authored list; the scheduler's warnings are always on.
    bool enableSystemLogs = false;
    EasingSettings easingSettings;
};

}  // namespace Kestrel
