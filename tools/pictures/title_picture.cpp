// The start panel's title: the game's name in raised white letters on an orange ribbon with
// folded tails, three stars above it.

#include "picture_catalogue.h"
#include "raised_glyph.h"
#include "stroke_letters.h"

namespace Kestrel::pictures {

namespace {

// Shared by the tails, the band, the letters and the stars, so where their outlines overlap they
// merge into one.
const Color kOutline = hex(0x5c2410);

void drawTail(Canvas& canvas, bool left) {
    // Drawn for the left side and mirrored for the right.
    const auto side = [left](float x, float y) { return Vec2(left ? x : 512.f - x, y); };
    // The corner at x = 42 between the two tips at x = 14 cuts the notch in the tail. On the right
    // side 14 becomes 498, and the corners run round the other way.
    const Shape tail = grow(polygon({side(92.f, 104.f), side(14.f, 112.f), side(42.f, 150.f),
                                     side(14.f, 190.f), side(92.f, 196.f)}),
                            4.f);
    const Shape fold = polygon({side(60.f, 178.f), side(92.f, 178.f), side(92.f, 202.f)});
    canvas.fillSoft(moved(grow(tail, 6.f), {0.f, 8.f}), solid(hex(0x000000, 0.25f)), 7.f);
    canvas.fill(grow(tail, 6.f), solid(kOutline));
    canvas.fill(tail, verticalGradient(104.f, 196.f, hex(0xe8542a), hex(0xb83218)));
    canvas.fill(grow(fold, 2.f), solid(hex(0x7a2a14)));
}

}  // namespace

void drawTitle(Canvas& canvas) {
    // The tails go first because the band, which starts at x = 60, has to cover their inner ends
    // at about x = 102.
    drawTail(canvas, true);
    drawTail(canvas, false);

    const Shape band = roundedBox({256.f, 150.f}, {196.f, 58.f}, 30.f);
    // Painted from the back forwards: the shadow's edge reaches y = 224, the lowered copy 221 and
    // the outline 215, so the copy shows as a 6 px lip under the band.
    canvas.fillSoft(moved(grow(band, 7.f), {0.f, 9.f}), solid(hex(0x000000, 0.3f)), 8.f);
    canvas.fill(moved(grow(band, 7.f), {0.f, 6.f}), solid(kOutline));
    canvas.fill(grow(band, 7.f), solid(kOutline));
    canvas.fill(band, verticalGradient(92.f, 208.f, hex(0xffa62b), hex(0xf05a1a)));
    // A gloss over the upper half and a thin light line inside the edge.
    canvas.fill(intersect(grow(band, -4.f), roundedBox({256.f, 110.f}, {186.f, 16.f}, 16.f)),
                solid(hex(0xffffff, 0.22f)));
    canvas.fill(subtract(grow(band, -7.f), grow(band, -10.f)), solid(hex(0xfff3d6, 0.55f)));

    const float capHeight = 66.f;
    const float thickness = 17.f;
    const float gap = 5.f;
    // Measured with the same sizes that draw it, or the name would sit off centre. The strokes'
    // unit is 66 - 17 = 49, so the width is 5.14 * 49 + 8 * 17 + 7 * 5, about 423 px: the name
    // runs from about x = 45 to 467, a little past both ends of the band.
    const float width = strokeTextWidth("GRIDLOCK", capHeight, thickness, gap);
    const StrokeText name =
        strokeText("GRIDLOCK", {256.f - width * 0.5f, 112.f}, capHeight, thickness, gap);
    GlyphLook look;
    look.faceTop = hex(0xffffff);
    look.faceBottom = hex(0xffe7a8);
    look.outline = kOutline;
    look.outlineWidth = 6.f;
    look.depth = 6.f;
    drawRaisedGlyph(canvas, name.shape, look, 112.f, 112.f + capHeight);

    GlyphLook starLook;
    starLook.faceTop = hex(0xfff27a);
    starLook.faceBottom = hex(0xffb300);
    starLook.outline = kOutline;
    starLook.outlineWidth = 5.f;
    starLook.depth = 4.f;
    // The last two numbers follow each star's height: 46 + 32 = 78 here, 62 + 22 = 84 for the side
    // stars, which stand 60 px to either side and 16 px lower.
    drawRaisedGlyph(canvas, grow(star({256.f, 46.f}, 30.f, 14.f), 2.f), starLook, 16.f, 78.f);
    drawRaisedGlyph(canvas, grow(star({196.f, 62.f}, 20.f, 9.5f), 1.5f), starLook, 42.f, 84.f);
    drawRaisedGlyph(canvas, grow(star({316.f, 62.f}, 20.f, 9.5f), 1.5f), starLook, 42.f, 84.f);
}

}  // namespace Kestrel::pictures
