#pragma once
// The picture being drawn: RGBA pixels, top row first, kept premultiplied in floats so that
// layers blend without banding; converted to 8-bit straight alpha once at the end. A canvas
// may draw at a scale: shapes, paints and blurs are then given in units of 1/scale of the
// picture's pixels, so that one drawing serves a picture at several sizes.

#include <cstdint>
#include <vector>

#include "paint.h"
#include "shapes.h"

namespace Kestrel::pictures {

class Canvas {
  public:
    Canvas(int width, int height, float scale = 1.f);

    int width() const { return width_; }
    int height() const { return height_; }

    // Shapes must be true distances or underestimates of them (all of shapes.h are): the
    // canvas skips areas whose distance says they are far from the edge.

    // Paints the shape over what is there, its edge anti-aliased over one pixel.
    void fill(const Shape& shape, const Paint& paint);
    // Paints the shape with an edge that fades over `blur` pixels on each side of it: soft
    // shadows and glows.
    void fillSoft(const Shape& shape, const Paint& paint, float blur);

    // 4 bytes a pixel, straight alpha, top row first; fully clear pixels are all zero.
    std::vector<std::uint8_t> toRgba8() const;

  private:
    // Coverage is zero where the distance is at least `reach` and one at `-reach` or less.
    template <typename CoverageOf>
    void paintOver(const Shape& shape, const Paint& paint, float reach, CoverageOf coverageOf);
    void blend(int x, int y, Color c, float coverage);

    struct Premultiplied {
        float r = 0.f;
        float g = 0.f;
        float b = 0.f;
        float a = 0.f;
    };
    int width_;
    int height_;
    float scale_;
    std::vector<Premultiplied> pixels_;
};

}  // namespace Kestrel::pictures
