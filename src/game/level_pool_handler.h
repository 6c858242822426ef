#pragma once
// One object pool per car kind and per obstacle kind, built from the selected skins'
// templates, so that building a level creates no scene objects once the pools are warm.

#include <map>
#include <memory>

#include "framework/pools/pool.h"
#include "game/level/level.h"

namespace Kestrel {

class LevelPoolHandler {
  public:
    static constexpr int POOL_SIZE = 5;

    static void InitPools();
    static void InitObstaclePools();
    static void InitMovablePools();
    static std::shared_ptr<Pool> GetObstaclePool(const Obstacle* kind);
    static std::shared_ptr<Pool> GetMovablePool(const MovableObject* kind);
    static void ReturnObstaclesToPool();
    static void ReturnMovablesToPool();
    static void ReturnEverythingToPool();
    static void DeleteObstaclePools();
    static void DeleteMovablesPools();

    static std::map<const Obstacle*, std::shared_ptr<Pool>> obstaclePools;
    static std::map<const MovableObject*, std::shared_ptr<Pool>> movablePools;
};

}  // namespace Kestrel
