/*
 * Extends Pool with takes that return a component instead of a scene object. Pool creates the
 * members and calls the virtual hooks, which look up the component and append it, so components
 * are stored in the order members are added. A take searches the members as Pool does, sets the
 * found one up and returns the component at the same index, or the last one after growth. Clearing
 * the pool empties the component lists through OnPoolCleared.
 */
#pragma once
// A pool that also keeps, for every member, that member's component of kind T, so that
// takers get the component directly. The component lists run parallel to the member lists
// (a member without the component gets no entry, so an index past the end reads as none).

#include <memory>
#include <vector>

#include "framework/pools/pool.h"
#include "framework/pools/type_name.h"
#include "platform/core/log.h"

namespace Kestrel {

template <class T>
class PoolGeneric : public Pool {
  public:
    PoolGeneric() = default;
    // The base constructor creates no members. Filling has to happen later, because a virtual call
    // made during base construction would reach Pool's empty hooks and record no components.
    explicit PoolGeneric(const PoolSettings& settings) : Pool(settings) {}

    // Null means that no member could be had or that the member has no recorded component, so
    // callers must check the result.
    T* GetPooledComponent(const PooledObjectSettings& settings) {
        if (isSingle()) return GetPooledComponentSingleType(settings);
        return GetPooledComponentMultiType(settings, -1);
    }
    T* GetPooledComponent(bool activateObject = true) {
        return GetPooledComponent(true, activateObject, false, glm::vec3(0.f));
    }
    T* GetPooledComponent(glm::vec3 position, bool activateObject = true) {
        return GetPooledComponent(true, activateObject, true, position);
    }
    T* GetPooledComponent(bool checkTypeActiveSelf, bool activateObject, bool setPosition,
                          glm::vec3 position) {
        return GetPooledComponent(
            makeSettings(checkTypeActiveSelf, activateObject, setPosition, position));
    }

    // Follows the same search as GetPooledObjectSingleType, but keeps the index at hand to find
    // the matching component.
    T* GetPooledComponentSingleType(const PooledObjectSettings& settings) {
        if (!inited) initializeSingle();
        for (std::size_t i = 0; i < pooledObjects.size(); ++i) {
            gridlock::SceneObject* member = pooledObjects[i].get();
            if (!member) {
                gridlock::Log::warning("Destroyed pool object located: " +
                                       singlePoolTemplate.name());
                member = spawnMember(singlePoolTemplate, " ");
                if (!member) continue;
                pooledObjects[i] = member;
                // The stored component belonged to the destroyed member, so the entry is
                // overwritten in place. Calling the hook here would append a second entry and
                // shift the pairing of the two lists.
                if (i < pooledComponents.size()) pooledComponents[i] = member->getComponent<T>();
            }
            if (isFree(*member, settings)) {
                SetupPooledObject(*member, settings);
                return componentAt(pooledComponents, i);
            }
        }
        if (!autoSizeIncrement) return nullptr;
        gridlock::SceneObject* member = AddObjectToPoolSingleType(" e");
        if (!member) return nullptr;
        SetupPooledObject(*member, settings);
        // The hook appended the new member's component while the member was being added, so it is
        // the last entry.
        return pooledComponents.empty() ? nullptr : pooledComponents.back().get();
    }

    T* GetPooledComponentMultiType(const PooledObjectSettings& settings, int poolIndex) {
        if (!inited) initializeMulti();
        // Drawn from 1..100 whatever the weights add up to.
        if (poolIndex == -1) poolIndex = pickWeightedIndex(100);
        if (poolIndex < 0 || poolIndex >= MultiPoolTemplatesAmount()) {
            gridlock::Log::error("[PoolManager] Pool \"" + name + "\" has no template at index " +
                                 std::to_string(poolIndex));
            return nullptr;
        }
        const auto index = static_cast<std::size_t>(poolIndex);
        if (index < multiPooledObjects.size()) {
            auto& members = multiPooledObjects[index];
            for (std::size_t i = 0; i < members.size(); ++i) {
                if (members[i] && isFree(*members[i], settings)) {
                    SetupPooledObject(*members[i], settings);
                    // The outer list grows only when a component is recorded, so it can be shorter
                    // than the list of sub-pools.
                    return index < multiPooledComponents.size()
                               ? componentAt(multiPooledComponents[index], i)
                               : nullptr;
                }
            }
        }
        if (!autoSizeIncrement) return nullptr;
        gridlock::SceneObject* member = AddObjectToPoolMultiType(poolIndex, " e");
        if (!member) return nullptr;
        SetupPooledObject(*member, settings);
        // Guards back(), which is undefined on an empty vector: a template without the component
        // may have no list here, or an empty one.
        if (index >= multiPooledComponents.size() || multiPooledComponents[index].empty())
            return nullptr;
        return multiPooledComponents[index].back().get();
    }

    // Both forms take from the single-type lists whatever the pool's type.
    std::vector<T*> GetPooledComponents(int amount, bool activateObject = true) {
        return GetPooledComponents(amount, true, activateObject, false, glm::vec3(0.f));
    }
    std::vector<T*> GetPooledComponents(int amount, bool checkTypeActiveSelf, bool activateObject,
                                        bool setPosition, glm::vec3 position) {
        // makeSettings is given the position and flags, but the callee leaves its settings unused:
        // members are activated where they are.
        return GetPooledComponentsSingleType(
            amount, makeSettings(checkTypeActiveSelf, activateObject, setPosition, position));
    }

    // `amount` components of members that were inactive, activated; new members are made
    // (growing or not) until there are enough. The settings place nothing here.
    std::vector<T*> GetPooledComponentsSingleType(int amount, const PooledObjectSettings&) {
        if (!inited) initializeSingle();
        std::vector<T*> result;
        if (amount <= 0) return result;
        result.reserve(static_cast<std::size_t>(amount));
        for (std::size_t i = 0;
             i < pooledObjects.size() && static_cast<int>(result.size()) < amount; ++i) {
            gridlock::SceneObject* member = pooledObjects[i].get();
            // Freedom is judged by the member's own active flag alone. Destroyed members are
            // passed over without being replaced.
            if (!member || member->activeSelf()) continue;
            member->setActive(true);
            result.push_back(componentAt(pooledComponents, i));
        }
        while (static_cast<int>(result.size()) < amount) {
            gridlock::SceneObject* member = AddObjectToPoolSingleType(" e");
            if (!member) break;  // nothing to copy: the rest stays empty
            member->setActive(true);
            result.push_back(pooledComponents.empty() ? nullptr : pooledComponents.back().get());
        }
        // Pads with null when copying stopped early, so callers must check the entries before
        // using them.
        result.resize(static_cast<std::size_t>(amount), nullptr);
        return result;
    }

    // Visits the single-type components of free and taken members alike. The callback must accept
    // null, since a component may have been destroyed, and must not add members, because growing
    // the vector would invalidate the loop.
    template <class Fn>
    void ForEach(Fn&& callback) {
        for (auto& component : pooledComponents)
            callback(component.get());
    }

    std::vector<gridlock::Ref<T>> pooledComponents;
    std::vector<std::vector<gridlock::Ref<T>>> multiPooledComponents;

  protected:
    void InitGenericSingleObject(gridlock::SceneObject& member) override {
        if (T* component = componentOf(member)) pooledComponents.emplace_back(component);
    }
    void InitGenericMultiObject(int poolIndex, gridlock::SceneObject& member) override {
        T* component = componentOf(member);
        if (!component) return;
        const auto index = static_cast<std::size_t>(poolIndex);
        // Creates empty lists up to this template's index, so that components are filed under the
        // same index as their members.
        if (multiPooledComponents.size() <= index) multiPooledComponents.resize(index + 1);
        multiPooledComponents[index].emplace_back(component);
    }
    // Must empty both lists along with the members: otherwise components of new members would be
    // appended behind the old entries and no longer match by index.
    void OnPoolCleared() override {
        pooledComponents.clear();
        multiPooledComponents.clear();
    }

  private:
    static PooledObjectSettings makeSettings(bool checkTypeActiveSelf, bool activateObject,
                                             bool setPosition, glm::vec3 position) {
        // Uses the same inversion as Pool's own getters: true for checkTypeActiveSelf switches the
        // hierarchy test off.
        PooledObjectSettings settings(activateObject, !checkTypeActiveSelf);
        if (setPosition) settings.SetPosition(position);
        return settings;
    }
    static T* componentAt(const std::vector<gridlock::Ref<T>>& list, std::size_t i) {
        return i < list.size() ? list[i].get() : nullptr;
    }
    // Called once for each added member, so filling a pool of 10 from a template without the
    // component logs ten errors. The member stays in the pool and can still be taken as a scene
    // object.
    T* componentOf(gridlock::SceneObject& member) const {
        T* component = member.getComponent<T>();
        if (!component)
            gridlock::Log::error("There's no attached component of type: " +
                                 TypeFullName(typeid(T)) + " on template at pool called: " + name);
        return component;
    }
};

}  // namespace Kestrel
