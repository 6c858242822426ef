#pragma once
// The obstacle templates of the default environment skin, in shop-index order: cone,
// barrier, 2-cell block, and the gate that rises and sinks.

#include <vector>

#include "platform/core/template.h"

namespace Kestrel::Content {

std::vector<gridlock::Template> DefaultObstacleTemplates();

}  // namespace Kestrel::Content
