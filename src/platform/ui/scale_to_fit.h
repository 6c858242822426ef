#pragma once
// Shrinks its node uniformly (about its pivot, never above scale 1) so that the node fits its
// parent's rectangle less a reserved margin, every late frame: a tall panel laid out for a
// long phone screen still shows whole on a shorter one.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace gridlock {

class ScaleToFit : public Component {
  public:
    // Canvas units of the parent kept free, across (x) and up and down (y), in all.
    glm::vec2 margin() const { return margin_; }
    void setMargin(glm::vec2 m) { margin_ = m; }

    // The scale the node has now; applies it at once.
    float fit();

  protected:
    void onEnabled() override { fit(); }
    void onLateFrame() override { fit(); }

  private:
    glm::vec2 margin_{0.f};
};

}  // namespace gridlock
