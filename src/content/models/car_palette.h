#pragma once
// Body colours for the cars: saturated and friendly, distinct from each other and from the
// asphalt, the grass and the obstacles' orange and yellow.

#include <vector>

#include "platform/core/color.h"

namespace Kestrel::Models {

std::vector<gridlock::Color> CarPalette();

}  // namespace Kestrel::Models
