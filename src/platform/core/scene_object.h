#pragma once
// A node of the scene: name, active flag, layer, tag, transform and components.
// Create objects through SceneObject::create or a Template; destroy them with
// Engine::destroy (deferred to the end of the frame). Hold them across frames with Ref.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/transform.h"

namespace gridlock {

class Scene;

class SceneObject : public Tracked {
  public:
    static constexpr int kLayerCount = 32;
    static constexpr const char* kUntagged = "Untagged";

    // A new active object at the origin, in the active scene or under the parent.
    static SceneObject* create(std::string name, Transform* parent = nullptr);
    // How many scene objects have been created in this process (templates and pools
    // included): tests and benchmarks read it to show that warm pools build nothing new.
    static std::uint64_t createdCount();

    ~SceneObject();

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    int layer() const { return layer_; }
    void setLayer(int layer);  // 0..31; other values are refused with an error line
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const;
    bool isDestroyQueued() const { return destroyQueued_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        attach(std::move(component));
        return raw;
    }

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void getComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    // Depth first, this object first. Inactive objects are skipped unless asked for.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        getComponents<T>(out);
        for (const auto& child : children_)
            child->getComponentsInChildren<T>(out, includeInactive);
    }
    // This object first, then up the parents.
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parentObject())
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    SceneObject* parentObject() const;

    // Hands a contact or trigger to every enabled component of this object.
    void sendContact(const Contact& contact);
    void sendTrigger(const Contact& contact);

  private:
    friend class Transform;
    friend class Engine;
    friend class Scene;
    friend class Component;

    explicit SceneObject(std::string name);
    void attach(std::unique_ptr<Component> component);
    void updateActiveInHierarchy(bool parentActive);
    void runActivationHooks();
    void runDeactivationHooks();

    std::string name_;
    std::string tag_ = kUntagged;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    bool destroying_ = false;  // hooks of a dying object must not bring it back
    Transform transform_;
    Scene* scene_ = nullptr;  // set on root objects; children ask their root
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

}  // namespace gridlock
