// The store page's frames: white shapes that the page tints with each tab's colours (the
// panel, the preview frame, a product cell, the tab, the price badge, the bottom fade), the
// selection ring, and the close button.

#include "picture_catalogue.h"
#include "raised_glyph.h"

namespace Kestrel::pictures {

namespace {

// A white card with a soft inner rim, drawn to fill the picture less a margin.
void drawCard(Canvas& canvas, float radius, float margin) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    const Vec2 c(w * 0.5f, h * 0.5f);
    // The margin is the room left for the shadow, which sits 3 px lower than the card. With a
    // margin of 6 its edge, before softening, ends 3 px above the bottom of the picture; with 4,
    // just 1 px.
    const Vec2 half(w * 0.5f - margin, h * 0.5f - margin);
    canvas.fillSoft(roundedBox(c + Vec2(0.f, 3.f), half, radius), solid(hex(0x000000, 0.18f)),
                    margin * 0.6f);
    canvas.fill(roundedBox(c, half, radius), solid(hex(0xffffff)));
    // The rim is the card minus a copy 5 px smaller on every side. Taking the same 5 px off the
    // radius keeps both corner arcs on one centre, so the rim is evenly wide; the radius must stay
    // above 5.
    canvas.fill(
        subtract(roundedBox(c, half, radius), roundedBox(c, half - Vec2(5.f), radius - 5.f)),
        solid(hex(0xe9eef5)));
}

}  // namespace

void drawStorePanel(Canvas& canvas) {
    drawCard(canvas, 44.f, 6.f);
}

void drawStoreFrame(Canvas& canvas) {
    drawCard(canvas, 30.f, 4.f);
}

void drawStoreCell(Canvas& canvas) {
    drawCard(canvas, 34.f, 6.f);
}

void drawStoreCellOutline(Canvas& canvas) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    const Vec2 c(w * 0.5f, h * 0.5f);
    // Insets of 2 and 14 give a ring 12 px wide on the straight sides. The radii differ by 10,
    // which makes it slightly wider at the corners.
    const Shape outer = roundedBox(c, {w * 0.5f - 2.f, h * 0.5f - 2.f}, 42.f);
    const Shape inner = roundedBox(c, {w * 0.5f - 14.f, h * 0.5f - 14.f}, 32.f);
    canvas.fill(subtract(outer, inner), solid(hex(0xffb41c)));
    // Painted over the ring's inner 3 px, leaving 9 px of orange. Nothing is painted inside
    // `inner`, so whatever lies under the ring stays visible.
    canvas.fill(subtract(grow(inner, 3.f), inner), solid(hex(0xdc8500)));
}

void drawStoreTab(Canvas& canvas) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    // Centred 6 px low, the tab starts at y = 10 and ends at h + 2, so the picture's edge cuts off
    // its last 2 px.
    const Shape tab =
        roundedBox({w * 0.5f, h * 0.5f + 6.f}, {w * 0.5f - 4.f, h * 0.5f - 4.f}, 36.f);
    canvas.fillSoft(moved(tab, {0.f, 4.f}), solid(hex(0x000000, 0.2f)), 4.f);
    canvas.fill(tab, solid(hex(0xffffff)));
    canvas.fill(
        intersect(grow(tab, -8.f), roundedBox({w * 0.5f, 34.f}, {w * 0.5f - 30.f, 16.f}, 16.f)),
        solid(hex(0xffffff, 0.5f)));
}

void drawStoreBadge(Canvas& canvas) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    const Shape pill = roundedBox({w * 0.5f, h * 0.5f}, {w * 0.5f - 3.f, h * 0.5f - 3.f}, h);
    canvas.fill(pill, solid(hex(0xffffff)));
    // Removing a copy moved up 5 px leaves a crescent along the bottom edge, which shades the
    // badge.
    canvas.fill(subtract(pill, moved(pill, {0.f, -5.f})), solid(hex(0x000000, 0.18f)));
}

void drawStoreFade(Canvas& canvas) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    // Both ends are white and just the opacity changes, from clear at the top to solid at the
    // bottom.
    canvas.fill(roundedBox({w * 0.5f, h * 0.5f}, {w * 0.5f, h * 0.5f}, 0.f),
                verticalGradient(0.f, h, hex(0xffffff, 0.f), hex(0xffffff, 1.f)));
}

void drawCloseIcon(Canvas& canvas) {
    const Vec2 c(128.f, 124.f);
    canvas.fillSoft(circle(c + Vec2(0.f, 8.f), 104.f), solid(hex(0x000000, 0.28f)), 7.f);
    canvas.fill(circle(c + Vec2(0.f, 6.f), 106.f), solid(hex(0x6e1010)));
    canvas.fill(circle(c, 106.f), solid(hex(0x6e1010)));
    canvas.fill(circle(c, 96.f), verticalGradient(28.f, 220.f, hex(0xff7a6b), hex(0xd62f2f)));
    canvas.fill(intersect(circle(c, 88.f), roundedBox(c + Vec2(0.f, -46.f), {70.f, 26.f}, 26.f)),
                solid(hex(0xffffff, 0.3f)));
    const float a = 44.f;
    // Each arm reaches about 62 + 20 = 82 px from the centre, or 90 with its outline, inside the
    // 96 px red disc. The arms are united first so that the outline doesn't cross the middle.
    const Shape cross = unite(capsule(c + Vec2(-a, -a), c + Vec2(a, a), 20.f),
                              capsule(c + Vec2(-a, a), c + Vec2(a, -a), 20.f));
    canvas.fill(grow(cross, 8.f), solid(hex(0x6e1010)));
    canvas.fill(cross, solid(hex(0xffffff)));
}

}  // namespace Kestrel::pictures
