#pragma once
// A pool of inactive copies ("members") of one template (single-type) or of several
// templates picked by weight (multi-type). Taking finds the first free member, places and
// activates it; giving back is deactivating it. Members are destroyed only by Clear.
// Copies are made through the registry (PoolManager), which counts them.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "framework/pools/multi_pool_template.h"
#include "framework/pools/pool_settings.h"
#include "framework/pools/pool_type.h"
#include "framework/pools/pooled_object_settings.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/core/template.h"

namespace Kestrel {

class Pool {
  public:
    // An authored pool: filled in field by field, initialised by the registry.
    Pool();
    explicit Pool(const PoolSettings& settings);
    virtual ~Pool() = default;
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    const std::string& Name() const { return name; }
    PoolType Type() const { return type; }
    const gridlock::Template& SinglePoolTemplate() const { return singlePoolTemplate; }
    int MultiPoolTemplatesAmount() const;
    int Size() const { return size; }
    bool AutoSizeIncrement() const { return autoSizeIncrement; }
    gridlock::SceneObject* ObjectsContainer() const { return objectsContainer.get(); }

    // Creates the members, once.
    void Initialize();

    gridlock::SceneObject* GetPooledObject(const PooledObjectSettings& settings);
    gridlock::SceneObject* GetPooledObject(bool activateObject = true);
    gridlock::SceneObject* GetPooledObject(bool checkTypeActiveSelf, bool activateObject,
                                           bool setPosition, glm::vec3 position);
    gridlock::SceneObject* GetPooledObject(glm::vec3 position, bool activateObject = true);
    // Members count as free when they are inactive in the hierarchy.
    gridlock::SceneObject* GetHierarchyPooledObject(bool activateObject = true);
    gridlock::SceneObject* GetHierarchyPooledObject(glm::vec3 position, bool activateObject = true);
    gridlock::SceneObject* GetPooledObjectSingleType(const PooledObjectSettings& settings);
    // poolIndex -1 picks a template by weight.
    gridlock::SceneObject* GetPooledObjectMultiType(const PooledObjectSettings& settings,
                                                    int poolIndex);
    gridlock::SceneObject* GetMultiPooledObjectByIndex(int index,
                                                       const PooledObjectSettings& settings);
    // The record at index (an empty record, with an error line, outside the list).
    MultiPoolTemplate MultiPoolTemplateByIndex(int index) const;

    gridlock::SceneObject* AddObjectToPoolSingleType(const std::string& nameAddition);
    gridlock::SceneObject* AddObjectToPoolMultiType(int poolIndex, const std::string& nameAddition);
    // Single-type: tops the members up to `count`.
    void CreatePoolObjects(int count);

    void ReturnToPoolEverything(bool resetParrent = false);
    void ResetParrents();
    void Clear();
    void RecalculateWeights();
    bool IsAllTemplatesAssigned() const;
    void DeleteAllNullRefsInSpawnedObjects();
    void SetupPooledObject(gridlock::SceneObject& member, const PooledObjectSettings& settings);

    std::string name;
    PoolType type = PoolType::Single;
    gridlock::Template singlePoolTemplate;
    MultiPoolTemplateList multiPoolTemplatesList = MakeMultiPoolTemplateList();
    int size = 10;
    bool autoSizeIncrement = true;
    gridlock::Ref<gridlock::SceneObject> objectsContainer;
    bool isRuntimeCreated = false;
    bool inited = false;
    std::vector<gridlock::Ref<gridlock::SceneObject>> pooledObjects;
    std::vector<std::vector<gridlock::Ref<gridlock::SceneObject>>> multiPooledObjects;

  protected:
    virtual void InitGenericSingleObject(gridlock::SceneObject&) {}
    virtual void InitGenericMultiObject(int, gridlock::SceneObject&) {}
    virtual void OnPoolCleared() {}

    bool isSingle() const { return type == PoolType::Single; }
    void initializeSingle();
    void initializeMulti();
    // A template index drawn by weight, r uniform in 1..maxRandom (Pool: the weights' sum).
    int pickWeightedIndex(int maxRandom);
    int weightsSum() const;
    // A copy of `from` renamed with the addition and the registry's counter, inactive.
    gridlock::SceneObject* spawnMember(const gridlock::Template& from,
                                       const std::string& nameAddition);
    static bool isFree(const gridlock::SceneObject& member, const PooledObjectSettings& settings);
    gridlock::Transform* containerTransform() const;
    template <class Fn>
    void forEachMember(Fn&& fn) {
        for (auto& member : pooledObjects)
            if (member) fn(*member);
        for (auto& subPool : multiPooledObjects)
            for (auto& member : subPool)
                if (member) fn(*member);
    }
};

}  // namespace Kestrel
