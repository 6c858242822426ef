#pragma once
// A picture or a solid colour filling its node's rectangle. Filled images show only part of
// the picture: the fill amount (0..1) of it, from the fill origin, horizontally, vertically
// or round the centre (clockwise from the top).

#include <memory>

#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

namespace gridlock {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
  public:
    Image() = default;
    explicit Image(Color c) { setColor(c); }

    // Null: a solid colour. A render texture shows what its camera drew.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
    // The part of the texture shown, in uv units (0..1).
    Rect uvRect() const { return uvRect_; }
    void setUvRect(Rect r) { uvRect_ = r; }

    FillMethod fillMethod() const { return fillMethod_; }
    void setFillMethod(FillMethod m) { fillMethod_ = m; }
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);  // clamped to 0..1
    // Horizontal: false fills from the left, true from the right; vertical: bottom / top.
    bool fillFromEnd() const { return fillFromEnd_; }
    void setFillFromEnd(bool on) { fillFromEnd_ = on; }

    void draw(GraphicOutput& out) override;

  private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0.f, 0.f, 1.f, 1.f};
    FillMethod fillMethod_ = FillMethod::None;
    float fillAmount_ = 1.f;
    bool fillFromEnd_ = false;
};

}  // namespace gridlock
