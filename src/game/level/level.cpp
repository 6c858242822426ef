#include "game/level/level.h"

#include <algorithm>

#include "game/level/skin_templates.h"
#include "platform/core/random.h"
#include "store/store_controller.h"

namespace Kestrel {

const gridlock::Template* MovableObject::Template() const {
    const gridlock::Template* skin =
        Store::StoreController::GetSelectedTemplate(Store::TabType::Cars);
    const CarProductBehavior* table = skin ? skin->data<CarProductBehavior>() : nullptr;
    return table ? table->GetMovableObject(shopIndex) : nullptr;
}

const gridlock::Template* Obstacle::Template() const {
    const gridlock::Template* skin =
        Store::StoreController::GetSelectedTemplate(Store::TabType::Environment);
    const EnvironmentProductBehavior* table =
        skin ? skin->data<EnvironmentProductBehavior>() : nullptr;
    return table ? table->GetObstacleObject(shopIndex) : nullptr;
}

const Level* LevelDatabase::GetLevel(int index) const {
    if (index < 0 || index >= LevelsCount()) return nullptr;
    if (LevelsCount() < 50) return &levels[static_cast<std::size_t>(index)];
    // Large databases replay a random level from 51 on. One of 50 to 150 levels has fewer
    // than 99 to draw from; the draw then stays inside the list, and with no level past 50
    // the asked level is returned.
    int last = std::min(149, LevelsCount() - 1);
    if (last < 51) return &levels[static_cast<std::size_t>(index)];
    int r = gridlock::Random::global().range(51, last + 1);
    return &levels[static_cast<std::size_t>(r)];
}

const Obstacle* LevelDatabase::GetObstacle(int index) const {
    if (index < 0 || index >= ObstaclesCount()) return nullptr;
    return &obstacles[static_cast<std::size_t>(index)];
}

const MovableObject* LevelDatabase::GetMovableObject(int index) const {
    if (index < 0 || index >= MovableObjectsCount()) return nullptr;
    return &movableObjects[static_cast<std::size_t>(index)];
}

}  // namespace Kestrel
