#pragma once
// Clips its subtree to its node's rectangle, for drawing and for pointer hits (the viewport
// of a scroll view). Clipping is exact on screen-space canvases; world-space canvases draw
// unclipped.

#include "platform/core/component.h"

namespace gridlock {

class ClipRect : public Component {};

}  // namespace gridlock
