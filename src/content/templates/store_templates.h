#pragma once
// The templates the store database names: every skin (a car skin carries a car template for
// each car kind of the level database, by shop index; an environment skin is the environment
// itself and carries its obstacle templates), the showcase each car skin turns in the store's
// live preview, and the preview renderer of the cars tab.

#include <map>
#include <string>
#include <vector>

#include "game/level/level.h"
#include "platform/core/template.h"

namespace Kestrel::Content {

inline constexpr const char* kCarPreviewRenderer = "Car Preview Renderer";
// Skin tables stop here: a kind's shop index is a slot in every skin's table.
inline constexpr int kMaxShopIndex = 64;

class StoreTemplates {
  public:
    explicit StoreTemplates(const LevelDatabase& levels);

    // Null when no template has that name.
    const gridlock::Template* Find(const std::string& name) const;
    // Every skin of each store tab, in design order.
    std::vector<const gridlock::Template*> CarSkins() const;
    std::vector<const gridlock::Template*> EnvironmentSkins() const;

    // The car kinds' lengths in cells, by shop index (a shop index no kind has is 2 cells;
    // kinds from kMaxShopIndex on get no slot, and the skin check names them).
    static std::vector<int> CarKindLengths(const LevelDatabase& levels);

  private:
    std::map<std::string, gridlock::Template> templates;
};

}  // namespace Kestrel::Content
