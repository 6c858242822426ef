#pragma once
// Something a canvas draws: an image or a text. Its colour is its own; the tint (set by a
// button for its pressed and disabled looks) and the transparency groups above it multiply
// it when drawn. Raycast targets take pointer hits inside their node's rectangle.

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/geometry.h"
#include "platform/render/draw_list.h"

namespace gridlock {

class RectNode;

// Where a graphic puts its triangles: local rectangle points go through `toWorld`.
struct GraphicOutput {
    DrawList& list;
    glm::mat4 toWorld{1.f};
    float alpha = 1.f;           // transparency groups above
    const Rect* clip = nullptr;  // screen pixels, or null
};

class Graphic : public Component {
  public:
    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a) { color_.a = a; }
    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }
    bool raycastTarget() const { return raycastTarget_; }
    void setRaycastTarget(bool on) { raycastTarget_ = on; }

    RectNode& node();
    const RectNode* node() const;

    // The colour as drawn: colour x tint, alpha also x the given group alpha.
    Color drawnColor(float groupAlpha) const;
    virtual void draw(GraphicOutput& out) = 0;

  private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_ = true;
};

}  // namespace gridlock
