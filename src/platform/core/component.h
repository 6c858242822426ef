#pragma once
// The base of everything that runs on a scene object. The engine calls the hooks below;
// a component overrides the ones it needs. Order of a component's life:
//   created (once, when its object is first active) -> enabled -> first frame (once, at
//   the start of the next frame) -> physics step / frame / late frame ... -> disabled ->
//   destroyed.
// Components with a lower order() run their hooks before those with a higher one.

#include <string>

#include "platform/core/contact.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace gridlock {

class SceneObject;
class Transform;
class Engine;

class Component : public Tracked {
  public:
    Component() = default;
    virtual ~Component();

    SceneObject& object() const { return *object_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled, on an object that is active in the hierarchy, and not being destroyed.
    bool isActiveAndEnabled() const { return live_; }
    // destroy() was called on it; it goes at the end of the frame.
    bool isDestroyQueued() const { return destroyQueued_; }

    // Lower values run first within each hook. Read once, when the component is enabled.
    virtual int order() const { return 0; }

    // Routines run on this component: started at once, stopped when it is disabled.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    template <class T>
    T* getComponent() const;

  protected:
    virtual void onCreated() {}
    virtual void onEnabled() {}
    virtual void onFirstFrame() {}
    virtual void onFrame() {}
    virtual void onPhysicsStep() {}
    virtual void onLateFrame() {}
    virtual void onDisabled() {}
    virtual void onDestroyed() {}
    virtual void onContact(const Contact&) {}
    virtual void onTrigger(const Contact&) {}

  private:
    friend class SceneObject;
    friend class Engine;

    void activate();  // created hook if due, then enabled if it should be
    void goLive();
    void goDead();
    enum class HookList { None, FirstFrameQueue, ToAdd, Listed };

    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;  // onCreated has run
    bool started_ = false;  // onFirstFrame has run
    bool live_ = false;     // enabled and active: registered with the engine
    bool destroyQueued_ = false;
    int cachedOrder_ = 0;
    HookList hookList_ = HookList::None;  // which engine list holds us while live
    int hookSlot_ = -1;                   // index in the engine's hook list while Listed, else -1
};

}  // namespace gridlock
