#pragma once
// The size an element asks for. While enabled, a preferred width or height of 0 or more
// sizes its node on that side (under the node's anchors), at once and every late frame, so
// a tween of the preferred height grows the element; -1 leaves the side to the node.

#include "platform/core/component.h"

namespace gridlock {

class LayoutElement : public Component {
  public:
    static constexpr float kUnset = -1.f;

    float preferredWidth() const { return preferredWidth_; }
    void setPreferredWidth(float width);
    float preferredHeight() const { return preferredHeight_; }
    void setPreferredHeight(float height);

    // Sizes the node from the preferred values now.
    void apply();

  protected:
    void onEnabled() override { apply(); }
    void onLateFrame() override { apply(); }

  private:
    float preferredWidth_ = kUnset;
    float preferredHeight_ = kUnset;
};

}  // namespace gridlock
