// The video icon of the triple-reward button: a white film camera on a raised red tile.

#include "picture_catalogue.h"
#include "raised_glyph.h"

namespace Kestrel::pictures {

void drawVideoIcon(Canvas& canvas) {
    GlyphLook tile;
    tile.faceTop = hex(0xff7a93);
    tile.faceBottom = hex(0xe02850);
    tile.outline = hex(0x6a0c26);
    tile.outlineWidth = 8.f;
    tile.depth = 8.f;
    // The tile spans y = 18 to 218, the same two numbers handed to drawRaisedGlyph, so they must
    // change together.
    const Shape square = roundedBox({128.f, 118.f}, {100.f, 100.f}, 44.f);
    drawRaisedGlyph(canvas, square, tile, 18.f, 218.f);
    canvas.fill(intersect(grow(square, -8.f), roundedBox({128.f, 52.f}, {84.f, 22.f}, 22.f)),
                solid(hex(0xffffff, 0.25f)));

    const Shape body = roundedBox({110.f, 120.f}, {54.f, 38.f}, 16.f);
    // Grown by 6, the lens starts at x = 154 and overlaps the body, which ends at 164. Uniting
    // them matters for the translucent shadow: filled one by one, the overlap would come out
    // darker.
    const Shape lens =
        grow(polygon({{160.f, 106.f}, {204.f, 82.f}, {204.f, 158.f}, {160.f, 134.f}}), 6.f);
    const Shape camera = unite(body, lens);
    canvas.fill(moved(camera, {0.f, 6.f}), solid(hex(0x8a1030, 0.6f)));
    canvas.fill(camera, verticalGradient(80.f, 160.f, hex(0xffffff), hex(0xffe3ea)));
    const Shape play = grow(polygon({{96.f, 100.f}, {96.f, 140.f}, {128.f, 120.f}}), 4.f);
    canvas.fill(play, solid(hex(0xe8345a)));
}

}  // namespace Kestrel::pictures
