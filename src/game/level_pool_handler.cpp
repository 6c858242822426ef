/*
 * Maps each car and obstacle kind of the level database to the object pool that serves it. The
 * Init functions register pools with PoolManager and remember them by the kind's address, the Get
 * functions look them up while a level is built, and the Return functions bring the objects back
 * between levels. Several car kinds may point at one pool, which matters when pools are destroyed.
 */
#include "game/level_pool_handler.h"

#include <cstdio>

#include "framework/pools/pool_manager.h"
#include "framework/pools/pool_settings.h"
#include "game/game_controller.h"
#include "platform/core/engine_lifetime.h"

namespace Kestrel {

std::map<const Obstacle*, std::shared_ptr<Pool>> LevelPoolHandler::obstaclePools;
std::map<const MovableObject*, std::shared_ptr<Pool>> LevelPoolHandler::movablePools;

namespace {
// A kind without a template still gets a pool, built on an empty template, rather than a null
// dereference.
gridlock::Template templateOrEmpty(const gridlock::Template* t) {
    return t ? *t : gridlock::Template();
}
}  // namespace

// Empties only the maps; pools already registered with PoolManager are destroyed by the Delete
// functions.
void LevelPoolHandler::InitPools() {
    obstaclePools.clear();
    movablePools.clear();
    InitObstaclePools();
    InitMovablePools();
}

void LevelPoolHandler::InitObstaclePools() {
    const LevelDatabase& db = GameController::LevelDatabase();
    for (int i = 0; i < db.ObstaclesCount(); ++i) {
        const Obstacle* kind = db.GetObstacle(i);
        // The index makes each obstacle name distinct, so unlike cars no two obstacle kinds share
        // a pool.
        auto pool = PoolManager::AddPool(PoolSettings(
            "Obstacle_" + std::to_string(i), templateOrEmpty(kind->Template()), POOL_SIZE, true));
        obstaclePools[kind] = pool;
    }
}

void LevelPoolHandler::InitMovablePools() {
    const LevelDatabase& db = GameController::LevelDatabase();
    for (int i = 0; i < db.MovableObjectsCount(); ++i) {
        const MovableObject* kind = db.GetMovableObject(i);
        // Named by footprint: kinds of one size share the first one's pool (the registry
        // refuses the second name and hands back the existing pool).
        std::string name =
            "Movable_" + std::to_string(kind->Size().x) + "x" + std::to_string(kind->Size().y);
        // For example, two kinds of size 1x2 both ask for "Movable_1x2"; the first one's template
        // fills the pool and both map entries hold it.
        auto pool = PoolManager::AddPool(
            PoolSettings(name, templateOrEmpty(kind->Template()), POOL_SIZE, true));
        movablePools[kind] = pool;
    }
}

// Null for a kind that was not in the database at Init; the spawner relies on this to skip the
// record.
std::shared_ptr<Pool> LevelPoolHandler::GetObstaclePool(const Obstacle* kind) {
    auto it = obstaclePools.find(kind);
    return it == obstaclePools.end() ? nullptr : it->second;
}

std::shared_ptr<Pool> LevelPoolHandler::GetMovablePool(const MovableObject* kind) {
    auto it = movablePools.find(kind);
    return it == movablePools.end() ? nullptr : it->second;
}

void LevelPoolHandler::ReturnObstaclesToPool() {
    for (auto& [kind, pool] : obstaclePools)
        if (pool) pool->ReturnToPoolEverything(false);
}

// A pool shared by several kinds is visited once for each of them.
void LevelPoolHandler::ReturnMovablesToPool() {
    for (auto& [kind, pool] : movablePools)
        if (pool) pool->ReturnToPoolEverything(false);
}

void LevelPoolHandler::ReturnEverythingToPool() {
    ReturnObstaclesToPool();
    ReturnMovablesToPool();
}

void LevelPoolHandler::DeleteObstaclePools() {
    for (auto& [kind, pool] : obstaclePools)
        if (pool) PoolManager::DestroyPool(pool);
    obstaclePools.clear();
}

void LevelPoolHandler::DeleteMovablesPools() {
    // Kinds sharing a pool share one entry to destroy.
    for (auto& [kind, pool] : movablePools)
        if (pool && PoolManager::PoolExists(pool->Name())) PoolManager::DestroyPool(pool);
    movablePools.clear();
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] {
    LevelPoolHandler::obstaclePools.clear();
    LevelPoolHandler::movablePools.clear();
});
}  // namespace

}  // namespace Kestrel
