#pragma once
// The game's sticker look shared by the title letters and the icons: a face with a vertical
// gradient, a thick dark outline, a solid extrusion below it as if it stood off the page, and
// a soft shadow under all of it.

#include "canvas.h"

namespace Kestrel::pictures {

struct GlyphLook {
    Color faceTop;
    Color faceBottom;
    Color outline;
    float outlineWidth = 8.f;
    float depth = 6.f;  // pixels the extrusion reaches below the outline
    Color shadow = hex(0x000000, 0.28f);
    float shadowBlur = 7.f;
    float shadowDrop = 4.f;  // extra pixels the shadow falls below the extrusion
};

// The shape swept straight down over `depth` pixels.
Shape extruded(Shape s, float depth);

// Draws `face` in the look; the gradient runs from `top` to `bottom` (pixel rows).
void drawRaisedGlyph(Canvas& canvas, const Shape& face, const GlyphLook& look, float top,
                     float bottom);

}  // namespace Kestrel::pictures
