#pragma once
// A small unregistered pool of components (the interface particle effects use it). It makes
// its copies directly, without the registry, and grows without bound.

#include <vector>

#include "framework/pools/type_name.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/template.h"

namespace Kestrel {

template <class T>
class RuntimeGenericPool {
  public:
    // Makes maxCount inactive copies at once; maxCount is only the first count.
    RuntimeGenericPool(gridlock::Template poolTemplate, int maxCount,
                       gridlock::SceneObject* parentObject = nullptr)
        : template_(std::move(poolTemplate)), parent(parentObject) {
        for (int i = 0; i < maxCount; ++i)
            InstantiateComponent(template_, parent.get(), true);
    }

    // The first component whose object is inactive, activated; else a new active copy.
    T* GetComponent() {
        for (auto& component : pooledComponents) {
            T* c = component.get();
            if (c && !c->object().activeSelf()) {
                c->object().setActive(true);
                return c;
            }
        }
        return InstantiateComponent(template_, parent.get(), false);
    }

    // Copies the template under `parentObject`, keeps its component of kind T (deactivating
    // the copy when `reset`) and returns it; null, with an error line, when it has none.
    T* InstantiateComponent(const gridlock::Template& from, gridlock::SceneObject* parentObject,
                            bool reset) {
        gridlock::SceneObject* copy =
            from.instantiate(parentObject ? &parentObject->transform() : nullptr);
        if (!copy) return nullptr;
        T* component = copy->getComponent<T>();
        if (!component) {
            gridlock::Log::error("There's no attached component of type: " +
                                 TypeFullName(typeid(T)) + " on template: " + from.name());
            return nullptr;
        }
        if (reset) copy->setActive(false);
        pooledComponents.emplace_back(component);
        return component;
    }

    std::vector<gridlock::Ref<T>> pooledComponents;
    gridlock::Template template_;
    gridlock::Ref<gridlock::SceneObject> parent;
};

}  // namespace Kestrel
