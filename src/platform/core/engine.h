#pragma once
// The engine: owns the scenes and runs the frame loop. One engine exists at a time and is
// reached through Engine::current(). A frame runs, in order:
//   1. activation of a finished background scene load, frame-start services
//   2. first-frame hooks of components enabled since the last frame
//   3. the physics steps due, each: physics-step hooks, simulation, contact and trigger callbacks
//   4. pointer events
//   5. frame hooks
//   6. waiting routines whose wait is over
//   7. late-frame hooks
//   8. render
//   9. deferred destruction

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/component.h"
#include "platform/core/pointer.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace gridlock {

// The physics world, seen from the frame loop.
class PhysicsSimulation {
  public:
    virtual ~PhysicsSimulation() = default;
    virtual void simulate(float dt) = 0;
    // Calls the contact and trigger hooks for what the last simulate() found.
    virtual void dispatchCallbacks() = 0;
};

class Engine {
  public:
    explicit Engine(std::unique_ptr<Clock> clock = std::make_unique<SystemClock>());
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool exists();

    void frame();

    // --- Scenes ---
    void setBuildScenes(std::vector<SceneRecipe> scenes);
    int buildSceneCount() const { return static_cast<int>(buildScenes_.size()); }
    // Replaces every loaded scene (not the kept objects) with the scene at this index.
    bool loadScene(int buildIndex);
    std::shared_ptr<SceneLoad> loadSceneAsync(int buildIndex);
    Scene& activeScene() { return *scenes_.front(); }
    int loadedSceneCount() const { return static_cast<int>(scenes_.size()); }
    Scene& loadedScene(int index) { return *scenes_[static_cast<std::size_t>(index)]; }
    Scene& keptScene() { return *keptScene_; }
    // The object (its root, when it has a parent) survives scene loads.
    void keepAcrossLoads(SceneObject& object);
    // Called after every change of the active scene, once the new scene is built. Listeners
    // added or removed during a notification take effect from the next one.
    int addSceneChangedListener(std::function<void()> listener);
    void removeSceneChangedListener(int id);

    // --- Objects ---
    void destroy(SceneObject* object);
    void destroy(Component* component);
    // First active object with this name in the loaded and kept scenes.
    SceneObject* findObject(std::string_view name);
    // First component of this type on an active object of the loaded and kept scenes.
    template <class T>
    T* findComponent() {
        T* found = nullptr;
        forEachActiveObject([&](SceneObject& o) {
            if (!found) found = o.getComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    void findComponents(std::vector<T*>& out) {
        forEachActiveObject([&](SceneObject& o) {
            o.getComponents<T>(out);
            return false;
        });
    }

    // While a build scope is open, new objects and components wait: their created and
    // enabled hooks run when the outermost scope closes, so a recipe's components can
    // find their siblings and children when they are created.
    class BuildScope {
      public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };
    bool building() const { return buildDepth_ > 0; }

    // --- Routines ---
    RoutineScheduler& routines() { return routines_; }
    // A component on a kept object, for routines that must outlive any scene.
    Component& persistentHost();

    // --- Hooks for the rest of the engine layer ---
    void setPhysics(PhysicsSimulation* physics) { physics_ = physics; }
    void setPointerRouter(PointerRouter* router) { pointerRouter_ = router; }
    PointerRouter* pointerRouter() const { return pointerRouter_; }
    void setRenderer(std::function<void()> render) { render_ = std::move(render); }
    // Runs at the start of every frame (network callbacks, device polling).
    int addFrameStartService(std::function<void()> service);
    void removeFrameStartService(int id);
    void pushPointerEvent(const PointerEvent& event) { pointerQueue_.push_back(event); }

    // --- Time, as read by Time:: ---
    struct TimeState {
        double startSample = 0.0;
        double lastSample = 0.0;
        double realtime = 0.0;
        double time = 0.0;
        double unscaledTime = 0.0;
        double physicsAccumulator = 0.0;
        double deltaTime = 0.0;
        double unscaledDeltaTime = 0.0;
        float timeScale = 1.f;
        std::uint64_t frameCount = 0;
        bool inPhysicsStep = false;
    };
    const TimeState& timeState() const { return time_; }
    TimeState& timeState() { return time_; }

    bool inFrame() const { return inFrame_; }
    // Components whose hooks run each frame (for tests and benchmarks).
    std::size_t liveComponentCount() const;

  private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;

    void componentWentLive(Component& c);
    void componentWentDead(Component& c);
    void noteBuilt(SceneObject& o);
    void flushBuilds();
    void destroyNow(SceneObject& object);
    void destroyNow(Component& component);
    void flushDestruction();
    void runFirstFrames();
    void mergeHookList();
    void runPhysicsSteps();
    void routePointerEvents();
    void activatePendingLoad();
    void replaceScenes(int buildIndex);
    void forEachActiveObject(const std::function<bool(SceneObject&)>& visit);

  public:
    // Every started live component, in hook order.
    template <class Fn>
    void forEachLiveComponent(Fn&& fn) {
        forEachHook(fn);
    }

  private:
    template <class Fn>
    void forEachHook(Fn&& fn) {
        for (std::size_t i = 0; i < hooks_.size(); ++i)
            if (Component* c = hooks_[i]) fn(*c);
    }

    std::unique_ptr<Clock> clock_;
    TimeState time_;

    std::vector<std::unique_ptr<Scene>> scenes_;  // front is the active scene
    std::unique_ptr<Scene> keptScene_;
    std::vector<SceneRecipe> buildScenes_;
    struct PendingLoad {
        int buildIndex = -1;
        std::shared_ptr<SceneLoad> load;
        std::shared_ptr<std::atomic<bool>> prepared;
        std::thread worker;  // runs the recipe's prepare step
    };
    std::deque<PendingLoad> pendingLoads_;

    // Hook lists. hooks_ is sorted by order; disabled components leave null holes that
    // mergeHookList closes once per frame.
    std::vector<Component*> hooks_;
    std::vector<Component*> hooksToAdd_;
    std::vector<Component*> firstFrameQueue_;
    bool hooksHaveHoles_ = false;

    int buildDepth_ = 0;
    std::vector<Ref<SceneObject>> built_;

    std::vector<Ref<SceneObject>> objectsToDestroy_;
    std::vector<Ref<Component>> componentsToDestroy_;

    RoutineScheduler routines_;
    Ref<Component> persistentHost_;

    PhysicsSimulation* physics_ = nullptr;
    PointerRouter* pointerRouter_ = nullptr;
    std::function<void()> render_;
    struct Service {
        int id;
        std::function<void()> run;
    };
    std::vector<Service> services_;
    int nextServiceId_ = 1;
    std::vector<Service> sceneChangedListeners_;
    int nextSceneListenerId_ = 1;
    std::vector<PointerEvent> pointerQueue_;
    std::vector<PointerEvent> pointerBatch_;
    bool tearingDown_ = false;
    bool inFrame_ = false;
};

// Shorthands for the common calls.
inline void destroy(SceneObject* object) {
    Engine::current().destroy(object);
}
inline void destroy(Component* component) {
    Engine::current().destroy(component);
}

}  // namespace gridlock
