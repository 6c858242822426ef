#pragma once
// The car templates of the default car skin: one per car kind, in shop-index order
// (a car of 2 cells, one of 3, a bus or truck of 4). Each copy takes the next colour of the
// palette.

#include <vector>

#include "platform/core/template.h"

namespace Kestrel::Content {

// Authored feel of a swipe: quick to full speed, fast enough to feel snappy, slow enough
// (18 cells/s is 0.36 of a cell per physics step) that a car never skips a cell.
inline constexpr float kCarAcceleration = 70.f;
inline constexpr float kCarMaxSpeed = 18.f;

gridlock::Template CarTemplate(int length);
std::vector<gridlock::Template> DefaultCarTemplates();

}  // namespace Kestrel::Content
