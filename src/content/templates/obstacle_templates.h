#pragma once
// The obstacle templates of an environment skin, in shop-index order: the small 1-cell
// obstacle (a cone, a snowman, a potted cactus), the barrier (a striped barrier, a sled, a
// barrel), the 2-cell block, and the gate that rises and sinks.

#include <vector>

#include "content/models/scenery_pieces.h"
#include "platform/core/template.h"

namespace Kestrel::Content {

std::vector<gridlock::Template> ObstacleTemplates(const Models::EnvironmentLook& look);

}  // namespace Kestrel::Content
