#pragma once
// Hands the canvases to the renderer: world-space canvases into each camera's view (far
// ones first), screen-space canvases over everything in sort order. Internal to the UI
// module; the first canvas to be enabled makes it.

#include "platform/render/draw_list.h"

namespace gridlock {

class CanvasDrawer final : public DrawSource {
  public:
    static void ensure();
    void drawWorld(const Camera& camera, DrawList& out) override;
    void drawScreen(DrawList& out) override;
};

}  // namespace gridlock
