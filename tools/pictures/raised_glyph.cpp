/*
 * Paints a glyph in layers from back to front: soft shadow, outlined and extruded body, gradient
 * face, then the lip.
 */
#include "raised_glyph.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Kestrel::pictures {

Shape extruded(Shape s, float depth) {
    // Copies lie at most one pixel apart, so the sweep shows no steps: a depth of 6.5 gives 7
    // copies.
    const int steps = std::max(1, static_cast<int>(std::ceil(depth)));
    return [s = std::move(s), depth, steps](Vec2 p) {
        float d = s(p);
        for (int i = 1; i <= steps; ++i) {
            d = std::min(d, s(p - Vec2(0.f, depth * static_cast<float>(i) / steps)));
        }
        return d;
    };
}

void drawRaisedGlyph(Canvas& canvas, const Shape& face, const GlyphLook& look, float top,
                     float bottom) {
    const Shape outlined = grow(face, look.outlineWidth);
    const Shape body = extruded(outlined, look.depth);
    canvas.fillSoft(moved(body, {0.f, look.shadowDrop}), solid(look.shadow), look.shadowBlur);
    canvas.fill(body, solid(look.outline));
    canvas.fill(face, verticalGradient(top, bottom, look.faceTop, look.faceBottom));
    // A darker lip along the lower edge of the face rounds it.
    const Color lip = mix(look.faceBottom, look.outline, 0.25f);
    // Subtracting a copy shifted upwards leaves only a strip at the bottom, 4.5 pixels high for an
    // outline of 10.
    canvas.fill(subtract(face, moved(face, {0.f, -look.outlineWidth * 0.45f})), solid(lip));
}

}  // namespace Kestrel::pictures
