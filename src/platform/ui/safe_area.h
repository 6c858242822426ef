#pragma once
// Keeps its node inside the screen's safe area (Screen::safeArea()): its anchors follow the
// safe area as fractions of the screen, with no offsets. Put it on a full-screen child of a
// screen-space canvas.

#include "platform/core/component.h"
#include "platform/core/geometry.h"

namespace gridlock {

class SafeArea : public Component {
  public:
    void apply();

  protected:
    void onEnabled() override { apply(); }
    void onLateFrame() override;

  private:
    Rect last_{-1.f, -1.f, -1.f, -1.f};
    int lastWidth_ = 0, lastHeight_ = 0;
};

}  // namespace gridlock
