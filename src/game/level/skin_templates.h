#pragma once
// The template tables of a skin, carried as data by a store product's template: the store's
// selected Cars and Environment products decide which templates the board builds from.

#include <vector>

#include "platform/core/template.h"

namespace Kestrel {

// One template per car kind of a car skin, indexed by MovableObject::shopIndex.
struct CarProductBehavior {
    std::vector<gridlock::Template> movableTemplates;
    const gridlock::Template* GetMovableObject(int index) const {
        if (index < 0 || index >= static_cast<int>(movableTemplates.size())) return nullptr;
        return &movableTemplates[static_cast<std::size_t>(index)];
    }
};

// One template per obstacle kind of an environment skin, indexed by Obstacle::shopIndex.
struct EnvironmentProductBehavior {
    std::vector<gridlock::Template> obstacleTemplates;
    const gridlock::Template* GetObstacleObject(int index) const {
        if (index < 0 || index >= static_cast<int>(obstacleTemplates.size())) return nullptr;
        return &obstacleTemplates[static_cast<std::size_t>(index)];
    }
};

}  // namespace Kestrel
