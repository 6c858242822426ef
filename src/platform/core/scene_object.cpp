#include "platform/core/scene_object.h"

#include <algorithm>
#include <deque>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace gridlock {

namespace {
// Handles to a component or child list as it was, so that hooks may add, destroy or re-parent
// while the list is walked. The buffers are kept, one per nesting depth (a hook may switch
// other objects on or off), so that switching objects does not allocate once warm.
template <class T>
class Snapshot {
  public:
    explicit Snapshot(const std::vector<std::unique_ptr<T>>& list) {
        std::deque<std::vector<Ref<T>>>& buffers = pool();
        if (buffers.size() == depth()) buffers.emplace_back();
        refs_ = &buffers[depth()++];
        refs_->clear();
        for (const auto& p : list)
            refs_->emplace_back(p.get());
    }
    ~Snapshot() { --depth(); }
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    auto begin() { return refs_->begin(); }
    auto end() { return refs_->end(); }

  private:
    // A deque, so that a deeper level added while an outer one is walked moves nothing.
    static std::deque<std::vector<Ref<T>>>& pool() {
        thread_local std::deque<std::vector<Ref<T>>> buffers;
        return buffers;
    }
    static std::size_t& depth() {
        thread_local std::size_t d = 0;
        return d;
    }
    std::vector<Ref<T>>* refs_;
};
}  // namespace

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
    // Children first, then our components; hooks have run already (Engine::destroyNow).
    children_.clear();
    components_.clear();
}

namespace {
std::uint64_t createdObjects = 0;
}  // namespace

std::uint64_t SceneObject::createdCount() {
    return createdObjects;
}

SceneObject* SceneObject::create(std::string name, Transform* parent) {
    Engine& engine = Engine::current();
    ++createdObjects;
    std::unique_ptr<SceneObject> owned(new SceneObject(std::move(name)));
    SceneObject* object = owned.get();
    if (parent) {
        object->transform_.parent_ = parent;
        object->activeInHierarchy_ = parent->object().activeInHierarchy();
        parent->object().children_.push_back(std::move(owned));
    } else {
        Scene& scene = engine.activeScene();
        object->scene_ = &scene;
        scene.roots_.push_back(std::move(owned));
    }
    if (engine.building()) engine.noteBuilt(*object);
    return object;
}

Scene* SceneObject::scene() const {
    const SceneObject* o = this;
    while (o->transform_.parent_)
        o = &o->transform_.parent_->object();
    return o->scene_;
}

SceneObject* SceneObject::parentObject() const {
    return transform_.parent_ ? &transform_.parent_->object() : nullptr;
}

void SceneObject::setLayer(int layer) {
    if (layer < 0 || layer >= kLayerCount) {
        Log::error("[SceneObject]: Layer " + std::to_string(layer) + " of \"" + name_ +
                   "\" is outside 0..31; the layer stays " + std::to_string(layer_));
        return;
    }
    layer_ = layer;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active || destroying_) return;
    activeSelf_ = active;
    SceneObject* parent = parentObject();
    updateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

void SceneObject::updateActiveInHierarchy(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    Engine& engine = Engine::current();
    if (now) {
        if (engine.building())
            engine.noteBuilt(*this);
        else
            runActivationHooks();
    } else {
        runDeactivationHooks();
    }
    // Hooks may have changed our state again; children follow whatever holds now.
    for (Ref<SceneObject>& child : Snapshot(children_))
        if (child && child->parentObject() == this)
            child->updateActiveInHierarchy(activeInHierarchy_);
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    Engine& engine = Engine::current();
    if (engine.building()) {
        engine.noteBuilt(*this);
        return;
    }
    if (activeInHierarchy_ && !destroying_) c.activate();
}

void SceneObject::runActivationHooks() {
    for (Ref<Component>& c : Snapshot(components_)) {
        if (!activeInHierarchy_ || destroying_) return;
        if (c) c->activate();
    }
}

void SceneObject::runDeactivationHooks() {
    for (Ref<Component>& c : Snapshot(components_))
        if (c && c->live_) c->goDead();
}

// By index, not over a snapshot: contacts arrive every physics step and must not allocate.
// Components are only ever removed at the end of the frame, so indices stay valid; ones
// added by a hook are appended and get the contact too.
void SceneObject::sendContact(const Contact& contact) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->live_) c->onContact(contact);
    }
}

void SceneObject::sendTrigger(const Contact& contact) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->live_) c->onTrigger(contact);
    }
}

Scene::~Scene() = default;

}  // namespace gridlock
