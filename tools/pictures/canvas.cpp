#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace Kestrel::pictures {

Canvas::Canvas(int width, int height, float scale)
    : width_(width),
      height_(height),
      scale_(scale),
      pixels_(static_cast<std::size_t>(width) * height) {}

template <typename CoverageOf>
void Canvas::paintOver(const Shape& drawn, const Paint& painted, float reach,
                       CoverageOf coverageOf) {
    // In pixels from here on: a distance scaled with its shape stays a true distance.
    const float s = scale_;
    const auto shape = [&drawn, s](Vec2 p) { return drawn(p / s) * s; };
    const auto paint = [&painted, s](Vec2 p) { return painted(p / s); };
    // Shapes are distance functions that change by at most one per pixel moved, so one sample
    // at a tile's centre tells whether the whole tile is clear of the edge: then it is either
    // skipped or fully covered without sampling each pixel. The result is the same as
    // sampling everywhere, only faster.
    constexpr int kTile = 8;
    const float tileRadius = static_cast<float>(kTile) * 0.7072f + 0.01f;
    for (int ty = 0; ty < height_; ty += kTile) {
        for (int tx = 0; tx < width_; tx += kTile) {
            const int xEnd = std::min(tx + kTile, width_);
            const int yEnd = std::min(ty + kTile, height_);
            const Vec2 centre(static_cast<float>(tx + xEnd) * 0.5f,
                              static_cast<float>(ty + yEnd) * 0.5f);
            const float d = shape(centre);
            if (d - tileRadius >= reach) continue;
            const bool covered = d + tileRadius <= -reach;
            for (int y = ty; y < yEnd; ++y) {
                for (int x = tx; x < xEnd; ++x) {
                    const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                    const float coverage = covered ? 1.f : coverageOf(shape(p));
                    if (coverage <= 0.f) continue;
                    blend(x, y, paint(p), coverage);
                }
            }
        }
    }
}

void Canvas::blend(int x, int y, Color c, float coverage) {
    const float a = c.a * coverage;
    Premultiplied& dst = pixels_[static_cast<std::size_t>(y) * width_ + x];
    const float keep = 1.f - a;
    dst.r = c.r * a + dst.r * keep;
    dst.g = c.g * a + dst.g * keep;
    dst.b = c.b * a + dst.b * keep;
    dst.a = a + dst.a * keep;
}

void Canvas::fill(const Shape& shape, const Paint& paint) {
    paintOver(shape, paint, 0.5f, [](float d) { return std::clamp(0.5f - d, 0.f, 1.f); });
}

void Canvas::fillSoft(const Shape& shape, const Paint& paint, float blur) {
    const float b = std::max(blur * scale_, 0.5f);
    paintOver(shape, paint, b, [b](float d) {
        const float t = std::clamp((b - d) / (2.f * b), 0.f, 1.f);
        return t * t * (3.f - 2.f * t);
    });
}

std::vector<std::uint8_t> Canvas::toRgba8() const {
    std::vector<std::uint8_t> out(pixels_.size() * 4, 0);
    const auto toByte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    for (std::size_t i = 0; i < pixels_.size(); ++i) {
        const Premultiplied& p = pixels_[i];
        const std::uint8_t alpha = toByte(p.a);
        if (alpha == 0) continue;
        out[i * 4 + 0] = toByte(p.r / p.a);
        out[i * 4 + 1] = toByte(p.g / p.a);
        out[i * 4 + 2] = toByte(p.b / p.a);
        out[i * 4 + 3] = alpha;
    }
    return out;
}

}  // namespace Kestrel::pictures
