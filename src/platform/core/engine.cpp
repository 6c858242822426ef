// [SECTION] index
//   lifetime      construction, teardown, current()
//   frame         the frame loop and its phases
//   hook lists    registration of live components
//   building      build scopes
//   destruction   deferred and immediate destruction
//   scenes        build scene list, loading, kept objects
//   lookup        finding objects and components

#include "platform/core/engine.h"

#include "platform/core/assert.h"
#include "platform/core/engine_lifetime.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace gridlock {

namespace {
// Not an owner: the constructor sets it and the destructor clears it as its last step, so hooks
// run during teardown can still reach the engine.
Engine* g_current = nullptr;

// The host of routines that outlive scenes.
class RoutineHost final : public Component {};

// Lives outside the engine so that the static Pointer calls can read it. It holds the last event
// routed, not the last one pushed, and a new engine resets it.
struct PointerState {
    glm::vec2 position{0.f};
    bool down = false;
} g_pointer;

// Without an interface toolkit, pointer events go to every live component that handles them.
void broadcastPointerEvent(Engine& engine, const PointerEvent& event);
}  // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] lifetime

Engine::Engine(std::unique_ptr<Clock> clock) : clock_(std::move(clock)) {
    assert(!g_current && "only one engine may exist at a time");
    g_current = this;
    // Both samples start equal, so the first frame's delta is the time since construction rather
    // than the clock's absolute reading.
    time_.startSample = time_.lastSample = clock_->sample();
    // A placeholder scene gives activeScene() something to return before the first load. Index -1
    // lies outside the build list.
    scenes_.push_back(std::make_unique<Scene>("Untitled", -1));
    keptScene_ = std::make_unique<Scene>("Kept", -1);
    g_pointer = {};
}

Engine::~Engine() {
    tearingDown_ = true;
    routines_.stopEverything();
    // Workers must be joined before the queue is cleared, because destroying a joinable
    // std::thread terminates the program. A long prepare step therefore delays shutdown.
    for (auto& load : pendingLoads_)
        if (load.worker.joinable()) load.worker.join();
    pendingLoads_.clear();
    auto destroyAll = [this](Scene& scene) {
        while (!scene.roots_.empty())
            destroyNow(*scene.roots_.back());
    };
    for (auto& scene : scenes_)
        destroyAll(*scene);
    destroyAll(*keptScene_);
    // Deactivation and destroyed hooks ran just above and may have started routines again, so
    // these are stopped before the scenes go.
    routines_.stopEverything();
    scenes_.clear();
    keptScene_.reset();
    // The static facades' state goes with the engine that held it.
    EngineLifetime::wipeAll();
    g_current = nullptr;
}

Engine& Engine::current() {
    assert(g_current && "no engine exists");
    return *g_current;
}

bool Engine::exists() {
    return g_current != nullptr;
}

// ---------------------------------------------------------------------------------------
// [SECTION] frame

void Engine::frame() {
    inFrame_ = true;
    double sample = clock_->sample();
    // A clock that steps backwards yields a zero delta instead of a negative one.
    double raw = std::max(0.0, sample - time_.lastSample);
    time_.lastSample = sample;
    time_.realtime = sample - time_.startSample;
    // Only the deltas and the times summed from them are capped; realtime follows the clock. After
    // a five second stall realtime grows by 5, but unscaledTime by no more than the maximum delta.
    double unscaled = std::min(raw, static_cast<double>(Time::kMaximumDeltaTime));
    ++time_.frameCount;
    time_.unscaledDeltaTime = unscaled;
    time_.deltaTime = unscaled * time_.timeScale;
    time_.unscaledTime += unscaled;
    time_.time += time_.deltaTime;

    activatePendingLoad();
    for (std::size_t i = 0; i < services_.size(); ++i)
        services_[i].run();

    runFirstFrames();
    // Must follow the first-frame hooks, so that components started just now join the list and
    // already get physics and frame hooks in this frame.
    mergeHookList();
    runPhysicsSteps();
    routePointerEvents();
    forEachHook([](Component& c) { c.onFrame(); });
    routines_.resumeDue();
    forEachHook([](Component& c) { c.onLateFrame(); });
    if (render_) render_();
    flushDestruction();
    inFrame_ = false;
}

void Engine::runPhysicsSteps() {
    const double step = Time::kFixedDeltaTime;
    time_.physicsAccumulator += time_.deltaTime;
    int steps = 0;
    // The small tolerance lets a step run when rounding leaves the sum a hair short. With a step
    // of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the next frame.
    while (time_.physicsAccumulator + 1e-9 >= step && steps < Time::kMaxPhysicsStepsPerFrame) {
        time_.physicsAccumulator -= step;
        ++steps;
        time_.inPhysicsStep = true;
        forEachHook([](Component& c) { c.onPhysicsStep(); });
        if (physics_) {
            physics_->simulate(Time::kFixedDeltaTime);
            physics_->dispatchCallbacks();
        }
        time_.inPhysicsStep = false;
    }
    // A long stall is not caught up step by step: the backlog is dropped.
    if (time_.physicsAccumulator >= step)
        time_.physicsAccumulator = std::fmod(time_.physicsAccumulator, step);
}

void Engine::routePointerEvents() {
    if (pointerQueue_.empty()) return;
    // Swapping leaves the queue empty for handlers: an event pushed while this batch is routed
    // waits for the next frame instead of growing the list being walked.
    pointerBatch_.swap(pointerQueue_);
    for (const PointerEvent& event : pointerBatch_) {
        // Updated before routing, so a handler that reads Pointer sees the state that belongs to
        // its own event, even with several events in one frame.
        g_pointer.position = event.position;
        g_pointer.down = event.phase != PointerPhase::Up;
        if (pointerRouter_)
            pointerRouter_->route(event);
        else
            broadcastPointerEvent(*this, event);
    }
    pointerBatch_.clear();
}

int Engine::addFrameStartService(std::function<void()> service) {
    // Ids count up from 1 and are not handed out again after a removal, so a stale id removes
    // nothing.
    services_.push_back({nextServiceId_, std::move(service)});
    return nextServiceId_++;
}

void Engine::removeFrameStartService(int id) {
    std::erase_if(services_, [id](const Service& s) { return s.id == id; });
}

Component& Engine::persistentHost() {
    // Created on first use, and again if the earlier host has been destroyed and the Ref is empty.
    // It sits in the kept scene, which replaceScenes leaves alone.
    if (!persistentHost_) {
        std::unique_ptr<SceneObject> owned(new SceneObject("[Persistent Host]"));
        SceneObject* object = owned.get();
        object->scene_ = keptScene_.get();
        keptScene_->roots_.push_back(std::move(owned));
        persistentHost_ = object->addComponent<RoutineHost>();
    }
    return *persistentHost_;
}

// ---------------------------------------------------------------------------------------
// [SECTION] hook lists

void Engine::componentWentLive(Component& c) {
    // The order is read once each time the component goes live. Sorting uses this copy, so a
    // changed order() takes effect only after the component has been disabled and enabled again.
    c.cachedOrder_ = c.order();
    if (!c.started_) {
        firstFrameQueue_.push_back(&c);
        c.hookList_ = Component::HookList::FirstFrameQueue;
    } else {
        hooksToAdd_.push_back(&c);
        c.hookList_ = Component::HookList::ToAdd;
    }
}

void Engine::componentWentDead(Component& c) {
    switch (c.hookList_) {
        case Component::HookList::Listed:
            // The slot is nulled rather than erased because forEachHook may be walking the list
            // right now; erasing would shift later components and make the walk skip one.
            hooks_[static_cast<std::size_t>(c.hookSlot_)] = nullptr;
            c.hookSlot_ = -1;
            hooksHaveHoles_ = true;
            break;
        case Component::HookList::ToAdd:
            std::erase(hooksToAdd_, &c);
            break;
        case Component::HookList::FirstFrameQueue:
            std::erase(firstFrameQueue_, &c);
            break;
        case Component::HookList::None:
            break;
    }
    c.hookList_ = Component::HookList::None;
    routines_.stopAll(&c);
}

void Engine::runFirstFrames() {
    // Components enabled by a first-frame hook get theirs in the same frame, in a later wave.
    while (!firstFrameQueue_.empty()) {
        // The wave holds Refs because a hook may destroy components that are still waiting in it.
        std::vector<Ref<Component>> wave;
        wave.reserve(firstFrameQueue_.size());
        // Stable, so components of equal order get their hooks in the order in which they went
        // live.
        std::stable_sort(
            firstFrameQueue_.begin(), firstFrameQueue_.end(),
            [](Component* a, Component* b) { return a->cachedOrder_ < b->cachedOrder_; });
        for (Component* c : firstFrameQueue_)
            wave.emplace_back(c);
        firstFrameQueue_.clear();
        for (Ref<Component>& ref : wave) {
            Component* c = ref.get();
            // A component disabled by an earlier hook of this wave was set to None by
            // componentWentDead and is passed over. It has not started, so it queues again when
            // next enabled.
            if (!c || c->hookList_ != Component::HookList::FirstFrameQueue) continue;
            c->hookList_ = Component::HookList::None;
            // Set before the hook: if the hook disables and re-enables its own component,
            // componentWentLive then files it under hooksToAdd_ and not for a second first frame.
            c->started_ = true;
            c->onFirstFrame();
            c = ref.get();
            // The hook may have destroyed or disabled the component, or toggled it so that it is
            // already listed. The None check prevents a second entry.
            if (c && c->live_ && c->hookList_ == Component::HookList::None) {
                hooksToAdd_.push_back(c);
                c->hookList_ = Component::HookList::ToAdd;
            }
        }
    }
}

void Engine::mergeHookList() {
    if (!hooksHaveHoles_ && hooksToAdd_.empty()) return;
    // Holes must go before the sort and the renumbering below, since both dereference the entries.
    if (hooksHaveHoles_) std::erase(hooks_, nullptr);
    hooksHaveHoles_ = false;
    if (!hooksToAdd_.empty()) {
        hooks_.insert(hooks_.end(), hooksToAdd_.begin(), hooksToAdd_.end());
        hooksToAdd_.clear();
        auto byOrder = [](Component* a, Component* b) { return a->cachedOrder_ < b->cachedOrder_; };
        // Sorting is skipped when the appended components already fit. Adding order 5 to 0 and 10
        // gives 0, 10, 5 and needs the sort; adding 20 does not.
        if (!std::is_sorted(hooks_.begin(), hooks_.end(), byOrder))
            std::stable_sort(hooks_.begin(), hooks_.end(), byOrder);
    }
    // Erasing and sorting move entries, so the slots are renumbered throughout. componentWentDead
    // nulls by slot, and a stale one would silence another component.
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        hooks_[i]->hookSlot_ = static_cast<int>(i);
        hooks_[i]->hookList_ = Component::HookList::Listed;
    }
}

std::size_t Engine::liveComponentCount() const {
    // Holes are skipped and both waiting lists are added, so the count is current between merges
    // too.
    return static_cast<std::size_t>(std::count_if(hooks_.begin(), hooks_.end(),
                                                  [](Component* c) { return c != nullptr; })) +
           hooksToAdd_.size() + firstFrameQueue_.size();
}

// ---------------------------------------------------------------------------------------
// [SECTION] building

Engine::BuildScope::BuildScope() {
    ++Engine::current().buildDepth_;
}

Engine::BuildScope::~BuildScope() {
    Engine& engine = Engine::current();
    // The depth drops before the flush, so building() is already false while the waiting hooks
    // run. Inner scopes only lower the count.
    if (--engine.buildDepth_ == 0) engine.flushBuilds();
}

void Engine::noteBuilt(SceneObject& o) {
    built_.emplace_back(&o);
}

void Engine::flushBuilds() {
    std::vector<Ref<SceneObject>> built;
    // Taken out first, because activation hooks may open build scopes of their own, which add to
    // built_ and flush it while this loop is running.
    built.swap(built_);
    for (Ref<SceneObject>& ref : built)
        if (ref && ref->activeInHierarchy() && !ref->destroying_) ref->runActivationHooks();
}

// ---------------------------------------------------------------------------------------
// [SECTION] destruction

void Engine::destroy(SceneObject* object) {
    if (!object || object->destroyQueued_) return;
    // The flag makes repeated calls harmless. The object itself stays usable until
    // flushDestruction runs at the end of the frame.
    object->destroyQueued_ = true;
    objectsToDestroy_.emplace_back(object);
}

void Engine::destroy(Component* component) {
    if (!component || component->destroyQueued_) return;
    component->destroyQueued_ = true;
    componentsToDestroy_.emplace_back(component);
}

void Engine::flushDestruction() {
    // Destroyed hooks may destroy more; keep going until nothing is queued.
    while (!objectsToDestroy_.empty() || !componentsToDestroy_.empty()) {
        std::vector<Ref<SceneObject>> objects;
        std::vector<Ref<Component>> components;
        objects.swap(objectsToDestroy_);
        components.swap(componentsToDestroy_);
        // Objects go before components: a queued component that was freed along with its object
        // leaves an empty Ref and is skipped below.
        for (Ref<SceneObject>& o : objects)
            if (o) destroyNow(*o);
        for (Ref<Component>& c : components)
            if (c) destroyNow(*c);
    }
}

void Engine::destroyNow(SceneObject& object) {
    if (object.destroying_) return;
    Ref<SceneObject> ref(&object);

    // Mark the subtree first so that hooks cannot re-activate or re-parent any of it.
    std::vector<Ref<SceneObject>> subtree;
    auto collect = [&](auto&& self, SceneObject& o) -> void {
        o.destroying_ = true;
        subtree.emplace_back(&o);
        for (auto& child : o.children_)
            self(self, *child);
    };
    collect(collect, object);

    // Deactivation covers the whole subtree before the first onDestroyed, so no object in it is
    // torn down while another is still waiting to be deactivated.
    for (Ref<SceneObject>& o : subtree)
        if (o) o->runDeactivationHooks();
    for (Ref<SceneObject>& o : subtree) {
        if (!o) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.created_) {
                // Cleared before the call so that onDestroyed runs once even if the hook leads
                // back here. A component whose created hook never ran gets no destroyed hook.
                c.created_ = false;
                c.onDestroyed();
            }
        }
    }
    if (!ref) return;

    // Take it out of its owner; the unique_ptr going out of scope frees the subtree.
    SceneObject* parent = object.parentObject();
    std::vector<std::unique_ptr<SceneObject>>& owner =
        parent ? parent->children_ : object.scene_->roots_;
    auto it = std::find_if(owner.begin(), owner.end(), [&](auto& p) { return p.get() == &object; });
    if (it == owner.end()) return;
    // Ownership leaves the list before the entry is erased, so destructors run only once the
    // sibling list is consistent again.
    std::unique_ptr<SceneObject> doomed = std::move(*it);
    owner.erase(it);
}

void Engine::destroyNow(Component& component) {
    Ref<Component> ref(&component);
    if (component.live_) component.goDead();
    // Going dead may run hooks that free the component, hence the Ref check before touching it
    // again.
    if (ref && component.created_) {
        component.created_ = false;
        component.onDestroyed();
    }
    if (!ref) return;
    auto& list = component.object_->components_;
    auto it =
        std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
    if (it == list.end()) return;
    std::unique_ptr<Component> doomed = std::move(*it);
    list.erase(it);
}

// ---------------------------------------------------------------------------------------
// [SECTION] scenes

void Engine::setBuildScenes(std::vector<SceneRecipe> scenes) {
    buildScenes_ = std::move(scenes);
}

bool Engine::loadScene(int buildIndex) {
    GRIDLOCK_ASSERT(buildIndex >= 0 && buildIndex < buildSceneCount(),
                    "a scene index outside the build's scene list");
    if (buildIndex < 0 || buildIndex >= buildSceneCount()) {
        Log::error("[Scenes]: No scene at build index " + std::to_string(buildIndex));
        return false;
    }
    if (inFrame_) {
        // Never free objects whose hooks are on the stack: replace at the next frame start.
        auto load = std::make_shared<SceneLoad>();
        PendingLoad pending;
        pending.buildIndex = buildIndex;
        pending.load = load;
        // No worker is started here, so the entry counts as prepared at once. It still waits its
        // turn behind loads queued earlier.
        pending.prepared = std::make_shared<std::atomic<bool>>(true);
        pendingLoads_.push_back(std::move(pending));
        return true;
    }
    replaceScenes(buildIndex);
    return true;
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(int buildIndex) {
    GRIDLOCK_ASSERT(buildIndex >= 0 && buildIndex < buildSceneCount(),
                    "a scene index outside the build's scene list");
    if (buildIndex < 0 || buildIndex >= buildSceneCount()) {
        Log::error("[Scenes]: No scene at build index " + std::to_string(buildIndex));
        return nullptr;
    }
    PendingLoad pending;
    pending.buildIndex = buildIndex;
    pending.load = std::make_shared<SceneLoad>();
    pending.prepared = std::make_shared<std::atomic<bool>>(false);
    const SceneRecipe& recipe = buildScenes_[static_cast<std::size_t>(buildIndex)];
    if (recipe.prepare) {
        // The thread gets its own copy of the prepare function and shares only the flag, so it
        // touches neither buildScenes_ nor the queue entry, which is moved below.
        pending.worker = std::thread([prepare = recipe.prepare, done = pending.prepared] {
            prepare();
            done->store(true);
        });
    } else {
        pending.prepared->store(true);
    }
    std::shared_ptr<SceneLoad> load = pending.load;
    pendingLoads_.push_back(std::move(pending));
    return load;
}

void Engine::activatePendingLoad() {
    // Handles at most one load per frame, strictly in request order: a front entry that is
    // unprepared or not allowed to activate holds back those behind it.
    if (pendingLoads_.empty()) return;
    PendingLoad& front = pendingLoads_.front();
    if (!front.prepared->load()) return;
    front.load->progress_ = 0.9f;
    if (!front.load->allowActivation_) return;
    if (front.worker.joinable()) front.worker.join();
    // Removed from the queue before the scenes change, so loads requested by hooks or the recipe
    // queue up cleanly for a later frame.
    PendingLoad done = std::move(front);
    pendingLoads_.pop_front();
    replaceScenes(done.buildIndex);
    done.load->progress_ = 1.f;
    done.load->done_ = true;
}

void Engine::replaceScenes(int buildIndex) {
    for (auto& scene : scenes_)
        while (!scene->roots_.empty())
            destroyNow(*scene->roots_.back());
    scenes_.clear();
    const SceneRecipe& recipe = buildScenes_[static_cast<std::size_t>(buildIndex)];
    scenes_.push_back(std::make_unique<Scene>(recipe.name, buildIndex));
    {
        // Closing this scope runs the new objects' hooks, unless an outer scope is open, so
        // listeners normally find a scene that is already active.
        BuildScope scope;
        if (recipe.build) recipe.build(*scenes_.front());
    }
    // Iterating a copy keeps the loop valid when a listener adds or removes listeners.
    std::vector<Service> listeners = sceneChangedListeners_;
    for (Service& listener : listeners)
        listener.run();
}

int Engine::addSceneChangedListener(std::function<void()> listener) {
    sceneChangedListeners_.push_back({nextSceneListenerId_, std::move(listener)});
    return nextSceneListenerId_++;
}

void Engine::removeSceneChangedListener(int id) {
    std::erase_if(sceneChangedListeners_, [id](const Service& s) { return s.id == id; });
}

void Engine::keepAcrossLoads(SceneObject& object) {
    SceneObject& root = object.transform().root()->object();
    // Already kept, so a repeated call changes nothing.
    if (root.scene_ == keptScene_.get()) return;
    auto& roots = root.scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == &root; });
    if (it == roots.end()) return;
    // The root is moved between the owning lists without being freed, so pointers to it stay
    // valid.
    std::unique_ptr<SceneObject> owned = std::move(*it);
    roots.erase(it);
    root.scene_ = keptScene_.get();
    keptScene_->roots_.push_back(std::move(owned));
}

// ---------------------------------------------------------------------------------------
// [SECTION] lookup

void Engine::forEachActiveObject(const std::function<bool(SceneObject&)>& visit) {
    // Depth first, parent before children. An inactive or dying object prunes its whole subtree,
    // and a visitor returning true ends the entire search, with loaded scenes visited before the
    // kept one.
    auto walk = [&](auto&& self, SceneObject& o) -> bool {
        if (!o.activeInHierarchy() || o.destroying_) return false;
        if (visit(o)) return true;
        for (auto& child : o.children_)
            if (self(self, *child)) return true;
        return false;
    };
    for (auto& scene : scenes_)
        for (auto& root : scene->roots_)
            if (walk(walk, *root)) return;
    for (auto& root : keptScene_->roots_)
        if (walk(walk, *root)) return;
}

SceneObject* Engine::findObject(std::string_view name) {
    SceneObject* found = nullptr;
    forEachActiveObject([&](SceneObject& o) {
        if (o.name() == name) found = &o;
        return found != nullptr;
    });
    return found;
}

// ---------------------------------------------------------------------------------------
// Pointer state

glm::vec2 Pointer::position() {
    return g_pointer.position;
}
bool Pointer::isDown() {
    return g_pointer.down;
}

namespace {
void broadcastPointerEvent(Engine& engine, const PointerEvent& event) {
    // Receivers are gathered before any handler runs, since a handler may destroy or disable
    // others. The check in the loop below then drops those no longer able to receive the event.
    std::vector<Ref<Component>> receivers;
    engine.forEachLiveComponent([&](Component& c) {
        if (dynamic_cast<PointerHandler*>(&c)) receivers.emplace_back(&c);
    });
    for (Ref<Component>& ref : receivers) {
        if (!ref || !ref->isActiveAndEnabled()) continue;
        auto* h = dynamic_cast<PointerHandler*>(ref.get());
        switch (event.phase) {
            case PointerPhase::Down:
                h->onPointerDown(event);
                break;
            case PointerPhase::Drag:
                h->onPointerDrag(event);
                break;
            case PointerPhase::Up:
                h->onPointerUp(event);
                break;
        }
    }
}
}  // namespace

}  // namespace gridlock
