#pragma once
// What fills a shape: a colour chosen per pixel. Colours are straight (not premultiplied)
// RGBA in 0..1.

#include <cstdint>
#include <functional>
#include <vector>

#include "shapes.h"

namespace Kestrel::pictures {

struct Color {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 1.f;
    bool operator==(const Color&) const = default;
};

// 0xRRGGBB with an alpha in 0..1.
Color hex(std::uint32_t rgb, float alpha = 1.f);
Color mix(Color a, Color b, float t);
Color withAlpha(Color c, float alpha);

using Paint = std::function<Color(Vec2)>;

struct ColorStop {
    float at = 0.f;  // 0 at the gradient's start point, 1 at its end
    Color color;
};

Paint solid(Color c);
// Colours change along the line from `from` to `to` and stay constant across it; beyond the
// ends the end colours continue.
Paint linearGradient(Vec2 from, Vec2 to, std::vector<ColorStop> stops);
Paint verticalGradient(float top, float bottom, Color atTop, Color atBottom);

}  // namespace Kestrel::pictures
