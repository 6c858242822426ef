#pragma once
// The registry of pools: a component (one per scene) that names every pool, builds pools
// at run time, makes every copy any pool needs and counts them. Its operations are static
// and act on `instance`, the registry in use.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/pools/pool.h"
#include "framework/pools/pool_generic.h"
#include "framework/pools/pool_settings.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/template.h"

namespace Kestrel {

class PoolManager final : public gridlock::Component {
  public:
    // The registry in use. Set once; reads as none after its object is destroyed.
    static gridlock::Ref<PoolManager> instance;

    // Authored pools (set them before the component is created), then the pools added at
    // run time, in the order added.
    std::vector<std::shared_ptr<Pool>> poolsList;
    std::map<std::string, std::shared_ptr<Pool>> poolsDictionary;
    int spawnedObjectAmount = 0;

    int SpawnedObjectsAmount() const { return spawnedObjectAmount; }

    // Takes `poolManager` (or, when null, the first registry in the loaded scenes) as the
    // registry unless one is in use, and registers and initialises its authored pools.
    static void InitSingletone(PoolManager* poolManager);
    // Counts a copy, then copies the template under `parent` (the scene root when null).
    static gridlock::SceneObject* SpawnObject(const gridlock::Template& from,
                                              gridlock::SceneObject* parent);
    static bool PoolExists(const std::string& name);
    static std::shared_ptr<Pool> GetPoolByName(const std::string& name);
    template <class T>
    static std::shared_ptr<PoolGeneric<T>> GetPoolByName(const std::string& name);
    // Builds, registers and initialises a pool; a taken name returns the registered pool.
    static std::shared_ptr<Pool> AddPool(const PoolSettings& settings);
    template <class T>
    static std::shared_ptr<PoolGeneric<T>> AddPool(const PoolSettings& settings);
    // Registers a pool built elsewhere, then initialises it.
    static void AddPool(const std::shared_ptr<Pool>& pool);
    static void DestroyPool(const std::shared_ptr<Pool>& pool);
    // Gives every member of every listed pool back, under its container.
    static void Unload();
    static void RemoveAllNullObjects();
    static bool IsAllTemplatesAssignedAtPool(int poolIndex);
    static void RecalculateWeightsAtPool(int poolIndex);

  protected:
    void onCreated() override { InitSingletone(this); }

  private:
    static std::shared_ptr<Pool> findPool(const std::string& name);
    static void logNotFound(const char* kind, const std::string& name);
    static bool registerPool(const std::shared_ptr<Pool>& pool);
};

template <class T>
std::shared_ptr<PoolGeneric<T>> PoolManager::GetPoolByName(const std::string& name) {
    InitSingletone(nullptr);
    std::shared_ptr<Pool> pool = findPool(name);
    if (!pool) {
        logNotFound("generic pool", name);
        return nullptr;
    }
    return std::dynamic_pointer_cast<PoolGeneric<T>>(pool);  // another kind: none
}

template <class T>
std::shared_ptr<PoolGeneric<T>> PoolManager::AddPool(const PoolSettings& settings) {
    InitSingletone(nullptr);
    if (!instance) return nullptr;
    if (PoolExists(settings.name)) {
        gridlock::Log::error("[Pool manager] Adding a new pool failed. Name \"" + settings.name +
                             "\" already exists.");
        return GetPoolByName<T>(settings.name);
    }
    auto pool = std::make_shared<PoolGeneric<T>>(settings);
    registerPool(pool);
    pool->Initialize();
    return pool;
}

}  // namespace Kestrel
