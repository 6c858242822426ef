/*
 * Keeps pools findable by name and runs the operations that span several of them. Calls that look
 * up or add a pool first go through InitSingletone, which picks the registry and sets up its
 * authored pools once; the others take `instance` as it is and do nothing useful when it is empty.
 * The dictionary answers questions by name, while the list keeps order and gives the index-based
 * calls their positions. A pool is registered before it is initialised, so code that runs during
 * Initialize can already find it.
 */
#include "framework/pools/pool_manager.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/engine_lifetime.h"

namespace Kestrel {

gridlock::Ref<PoolManager> PoolManager::instance;

namespace {
void logTakenName(const std::string& name) {
    gridlock::Log::error("[Pool manager] Adding a new pool failed. Name \"" + name +
                         "\" already exists.");
}
}  // namespace

// Whichever comes first does the work: the component's own creation or an early lookup that
// searches the scenes. The later call returns at once, so authored pools are not initialised twice
// and a second registry does not replace the first.
void PoolManager::InitSingletone(PoolManager* poolManager) {
    if (instance) return;
    PoolManager* registry = poolManager;
    if (!registry && gridlock::Engine::exists())
        registry = gridlock::Engine::current().findComponent<PoolManager>();
    if (!registry) {
        gridlock::Log::error("[PoolManager]: Please, add PoolManager behaviour at scene.");
        return;
    }
    // Has to precede the loop below: SpawnObject and the lookups read `instance`, and would fail
    // for a pool that calls them while it is being initialised.
    instance = registry;
    registry->poolsDictionary.clear();
    // Copied first: initialising a pool must not disturb the walk.
    const std::vector<std::shared_ptr<Pool>> authored = registry->poolsList;
    for (const std::shared_ptr<Pool>& pool : authored) {
        if (!pool) continue;
        // Two authored pools of one name: the first is registered, the second left alone.
        if (!registry->poolsDictionary.emplace(pool->name, pool).second) {
            logTakenName(pool->name);
            // The refused pool keeps its place in poolsList. With two pools named "car" at 0 and
            // 1, the name gives the one at 0, while Unload and index 1 still reach the other.
            continue;
        }
        pool->Initialize();
    }
}

gridlock::SceneObject* PoolManager::SpawnObject(const gridlock::Template& from,
                                                gridlock::SceneObject* parent) {
    PoolManager* registry = instance.get();
    if (!registry) {
        gridlock::Log::error("[PoolManager]: Cannot copy \"" + from.name() +
                             "\": there is no PoolManager in the scene");
        return nullptr;
    }
    // Raised before the copy is made, so it counts requests, whatever instantiate returns.
    // DestroyPool does not lower it.
    ++registry->spawnedObjectAmount;
    return from.instantiate(parent ? &parent->transform() : nullptr);
}

bool PoolManager::PoolExists(const std::string& name) {
    PoolManager* registry = instance.get();
    return registry && registry->poolsDictionary.count(name) > 0;
}

// Stays silent on a miss, so each GetPoolByName overload can log its own kind of pool.
std::shared_ptr<Pool> PoolManager::findPool(const std::string& name) {
    PoolManager* registry = instance.get();
    if (!registry) return nullptr;
    auto it = registry->poolsDictionary.find(name);
    return it == registry->poolsDictionary.end() ? nullptr : it->second;
}

void PoolManager::logNotFound(const char* kind, const std::string& name) {
    gridlock::Log::error(std::string("[PoolManager] Not found ") + kind + " with name: '" + name +
                         "'");
}

std::shared_ptr<Pool> PoolManager::GetPoolByName(const std::string& name) {
    InitSingletone(nullptr);
    std::shared_ptr<Pool> pool = findPool(name);
    if (!pool) logNotFound("pool", name);
    return pool;
}

// Enters the pool in both containers or in neither: the list grows only after the dictionary has
// accepted the name. Initialising is left to the caller, which must do it after this succeeds.
bool PoolManager::registerPool(const std::shared_ptr<Pool>& pool) {
    PoolManager* registry = instance.get();
    if (!registry || !pool) return false;
    if (!registry->poolsDictionary.emplace(pool->name, pool).second) {
        logTakenName(pool->name);
        return false;
    }
    registry->poolsList.push_back(pool);
    return true;
}

std::shared_ptr<Pool> PoolManager::AddPool(const PoolSettings& settings) {
    InitSingletone(nullptr);
    if (!instance) return nullptr;
    if (PoolExists(settings.name)) {
        logTakenName(settings.name);
        // The registered pool comes back with its own settings; the ones passed in are ignored.
        return GetPoolByName(settings.name);
    }
    auto pool = std::make_shared<Pool>(settings);
    registerPool(pool);
    pool->Initialize();
    return pool;
}

void PoolManager::AddPool(const std::shared_ptr<Pool>& pool) {
    InitSingletone(nullptr);
    // Adding the same pool again fails on its name, so it is neither listed nor initialised a
    // second time.
    if (!pool || !registerPool(pool)) return;
    pool->Initialize();
}

void PoolManager::DestroyPool(const std::shared_ptr<Pool>& pool) {
    if (!pool) return;
    pool->Clear();
    PoolManager* registry = instance.get();
    if (!registry) return;
    auto it = registry->poolsDictionary.find(pool->name);
    // The name alone is not enough: destroying a refused duplicate must not unregister the pool
    // that holds the name.
    if (it != registry->poolsDictionary.end() && it->second == pool)
        registry->poolsDictionary.erase(it);
    std::erase(registry->poolsList, pool);
}

void PoolManager::Unload() {
    PoolManager* registry = instance.get();
    if (!registry) return;
    // The copy keeps the walk valid, and the pools alive, if returning members changes poolsList.
    // The pools stay registered afterwards.
    const std::vector<std::shared_ptr<Pool>> pools = registry->poolsList;
    for (const std::shared_ptr<Pool>& pool : pools)
        if (pool) pool->ReturnToPoolEverything(true);
}

void PoolManager::RemoveAllNullObjects() {
    PoolManager* registry = instance.get();
    if (!registry) return;
    for (auto& [name, pool] : registry->poolsDictionary)
        if (pool) pool->DeleteAllNullRefsInSpawnedObjects();
}

// The index is a position in poolsList, so destroying the pool at 0 moves the one at 1 down to 0.
// An index outside the list, such as 3 with three pools, and an empty slot both count as assigned.
bool PoolManager::IsAllTemplatesAssignedAtPool(int poolIndex) {
    PoolManager* registry = instance.get();
    if (!registry || poolIndex < 0 || poolIndex >= static_cast<int>(registry->poolsList.size()))
        return true;
    const auto& pool = registry->poolsList[static_cast<std::size_t>(poolIndex)];
    return !pool || pool->IsAllTemplatesAssigned();
}

void PoolManager::RecalculateWeightsAtPool(int poolIndex) {
    PoolManager* registry = instance.get();
    if (!registry || poolIndex < 0 || poolIndex >= static_cast<int>(registry->poolsList.size()))
        return;
    if (const auto& pool = registry->poolsList[static_cast<std::size_t>(poolIndex)])
        pool->RecalculateWeights();
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { PoolManager::instance.reset(); });
}  // namespace

}  // namespace Kestrel
