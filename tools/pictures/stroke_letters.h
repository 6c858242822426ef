#pragma once
// Capital letters built from thick round-ended strokes, for the title: friendly, bold and
// drawn as shapes so that they take outlines and shadows like every other picture.

#include <string_view>

#include "shapes.h"

namespace Kestrel::pictures {

struct StrokeText {
    Shape shape;
    float width = 0.f;  // from the left edge of the first stroke to the right of the last
};

// Lays out `text` with its top-left ink corner at `topLeft`. The letters drawn are those of
// the game's name (C D G I K L O R); any other character is skipped. capHeight and the gaps are in
// pixels, edge to edge.
StrokeText strokeText(std::string_view text, Vec2 topLeft, float capHeight, float thickness,
                      float gap);

// The width strokeText would give, to centre a line before drawing it.
float strokeTextWidth(std::string_view text, float capHeight, float thickness, float gap);

}  // namespace Kestrel::pictures
