// The HUD's icons: white raised glyphs with a dark outline, readable on a button or straight
// over the scene. Replay, skip, shop and the three level-navigation arrows.

#include <cmath>

#include "picture_catalogue.h"
#include "raised_glyph.h"

namespace Kestrel::pictures {

namespace {

GlyphLook iconLook() {
    GlyphLook look;
    look.faceTop = hex(0xffffff);
    look.faceBottom = hex(0xd8e3f2);
    look.outline = hex(0x22305c);
    look.outlineWidth = 10.f;
    look.depth = 8.f;
    look.shadowBlur = 8.f;
    return look;
}

void drawIcon(Canvas& canvas, const Shape& glyph) {
    drawRaisedGlyph(canvas, glyph, iconLook(), 48.f, 208.f);
}

// A thick arrow pointing right from x0 to x1 at height y; mirrored when x1 < x0.
Shape arrow(float x0, float x1, float y) {
    const float dir = x1 > x0 ? 1.f : -1.f;
    const float headBase = x1 - dir * 78.f;
    const Shape shaft = capsule({x0, y}, {headBase, y}, 24.f);
    const Shape head = grow(polygon({{headBase, y - 64.f}, {x1, y}, {headBase, y + 64.f}}), 8.f);
    return unite(shaft, head);
}

}  // namespace

void drawReplayIcon(Canvas& canvas) {
    // A ring open at the top whose end turns into an arrowhead pointing round, clockwise.
    const Vec2 c(122.f, 132.f);
    const float radius = 64.f;
    const float endDegrees = 262.f;
    const Shape ring = arc(c, radius, 30.f, 345.f, endDegrees + 360.f);
    const float a = endDegrees * 3.14159265f / 180.f;
    const Vec2 radial(std::cos(a), std::sin(a));
    const Vec2 along(-radial.y, radial.x);  // clockwise on screen
    const Vec2 end = c + radius * radial;
    const Shape head =
        grow(polygon({end + radial * 27.f, end + along * 44.f, end - radial * 27.f}), 6.f);
    drawIcon(canvas, unite(ring, head));
}

void drawSkipIcon(Canvas& canvas) {
    const Shape first = grow(polygon({{50.f, 68.f}, {50.f, 188.f}, {128.f, 128.f}}), 8.f);
    const Shape second = grow(polygon({{126.f, 68.f}, {126.f, 188.f}, {204.f, 128.f}}), 8.f);
    drawIcon(canvas, unite(first, second));
}

void drawShopIcon(Canvas& canvas) {
    const Shape basket =
        grow(polygon({{72.f, 88.f}, {218.f, 88.f}, {202.f, 148.f}, {88.f, 148.f}}), 8.f);
    const Shape slots = unite({capsule({118.f, 102.f}, {121.f, 136.f}, 5.f),
                               capsule({146.f, 102.f}, {146.f, 136.f}, 5.f),
                               capsule({174.f, 102.f}, {171.f, 136.f}, 5.f)});
    const Shape frame = unite({capsule({36.f, 64.f}, {62.f, 64.f}, 11.f),
                               capsule({62.f, 64.f}, {86.f, 170.f}, 11.f),
                               capsule({86.f, 170.f}, {198.f, 170.f}, 11.f)});
    const Shape wheels = unite(circle({102.f, 202.f}, 15.f), circle({184.f, 202.f}, 15.f));
    drawIcon(canvas, unite({subtract(basket, slots), frame, wheels}));
}

void drawFirstLevelIcon(Canvas& canvas) {
    const Shape bar = capsule({54.f, 66.f}, {54.f, 190.f}, 16.f);
    drawIcon(canvas, unite(bar, arrow(208.f, 92.f, 128.f)));
}

void drawPreviousLevelIcon(Canvas& canvas) {
    drawIcon(canvas, arrow(204.f, 52.f, 128.f));
}

void drawNextLevelIcon(Canvas& canvas) {
    drawIcon(canvas, arrow(52.f, 204.f, 128.f));
}

}  // namespace Kestrel::pictures
