#pragma once
// The template tables of a skin, carried as data by a store product's template, and the
// seam through which the board asks which skin is selected.

#include <functional>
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

// Which product template is selected on each store tab. The store installs its
// GetSelectedTemplate here; until then content installs the default skins.
class SelectedSkins {
  public:
    enum class Tab { Cars = 0, Environment = 1 };
    using Provider = std::function<const gridlock::Template*(Tab)>;

    static void SetProvider(Provider provider);
    static const gridlock::Template* Get(Tab tab);
};

}  // namespace Kestrel
