#pragma once
// The car templates of a car skin: one per car kind, in shop-index order. Each copy a pool
// makes takes the skin's next shape and paint for its length, so a board of pooled cars is
// varied rather than one look per kind.

#include <vector>

#include "content/skins/car_skin_designs.h"
#include "platform/core/template.h"

namespace Kestrel::Content {

// Authored feel of a swipe: quick to full speed, fast enough to feel snappy, slow enough
// (18 cells/s is 0.36 of a cell per physics step) that a car never skips a cell.
inline constexpr float kCarAcceleration = 70.f;
inline constexpr float kCarMaxSpeed = 18.f;

gridlock::Template CarTemplate(int length, const Skins::CarSkinDesign& skin);
// One template per car kind: `lengths` holds each kind's length in cells at its shop index.
// A kind the level database adds is built by every skin (see car_skin_designs.h).
std::vector<gridlock::Template> CarTemplates(const Skins::CarSkinDesign& skin,
                                             const std::vector<int>& lengths);

}  // namespace Kestrel::Content
