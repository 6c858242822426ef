// The settings column's icons, in the HUD icons' raised white look: the gear that opens the
// column, sound on and off, vibration on and off, and the privacy page's shield. The "off"
// icons are the "on" ones struck through, so the two read as one control.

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
    drawRaisedGlyph(canvas, glyph, iconLook(), 40.f, 214.f);
}

// A diagonal bar from the upper left to the lower right, and a clear gap around it so that
// the struck glyph stays readable.
Shape struckThrough(const Shape& glyph) {
    const Shape bar = capsule({54.f, 54.f}, {202.f, 202.f}, 14.f);
    return unite(subtract(glyph, grow(bar, 14.f)), bar);
}

Shape speaker() {
    const Shape box = roundedBox({74.f, 128.f}, {20.f, 26.f}, 6.f);
    const Shape cone =
        grow(polygon({{84.f, 104.f}, {132.f, 64.f}, {132.f, 192.f}, {84.f, 152.f}}), 6.f);
    return unite(box, cone);
}

Shape soundWaves() {
    return unite(arc({132.f, 128.f}, 36.f, 16.f, -50.f, 50.f),
                 arc({132.f, 128.f}, 72.f, 16.f, -48.f, 48.f));
}

Shape phone() {
    const Shape body = roundedBox({128.f, 128.f}, {38.f, 64.f}, 14.f);
    const Shape screen = roundedBox({128.f, 122.f}, {24.f, 42.f}, 4.f);
    const Shape button = circle({128.f, 178.f}, 6.f);
    return subtract(body, unite(screen, button));
}

Shape shakeMarks() {
    return unite({capsule({56.f, 92.f}, {56.f, 164.f}, 9.f),
                  capsule({30.f, 108.f}, {30.f, 148.f}, 9.f),
                  capsule({200.f, 92.f}, {200.f, 164.f}, 9.f),
                  capsule({226.f, 108.f}, {226.f, 148.f}, 9.f)});
}

}  // namespace

void drawSettingsIcon(Canvas& canvas) {
    // A gear: a ring of eight square teeth round a disc with a hole.
    const Vec2 c(128.f, 128.f);
    std::vector<Shape> parts = {circle(c, 62.f)};
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4.f;
        const Vec2 d(std::cos(a), std::sin(a));
        const Vec2 n(-d.y, d.x);
        const Vec2 base = c + d * 56.f, tip = c + d * 86.f;
        parts.push_back(
            grow(polygon({base - n * 17.f, tip - n * 13.f, tip + n * 13.f, base + n * 17.f}), 3.f));
    }
    drawIcon(canvas, subtract(unite(parts), circle(c, 26.f)));
}

void drawSoundOnIcon(Canvas& canvas) {
    drawIcon(canvas, unite(moved(speaker(), {-14.f, 0.f}), moved(soundWaves(), {-14.f, 0.f})));
}

void drawSoundOffIcon(Canvas& canvas) {
    drawIcon(canvas, struckThrough(
                         unite(moved(speaker(), {-14.f, 0.f}), moved(soundWaves(), {-14.f, 0.f}))));
}

void drawVibrationOnIcon(Canvas& canvas) {
    drawIcon(canvas, unite(phone(), shakeMarks()));
}

void drawVibrationOffIcon(Canvas& canvas) {
    drawIcon(canvas, struckThrough(unite(phone(), shakeMarks())));
}

void drawPrivacyIcon(Canvas& canvas) {
    // A shield with a tick cut out of it.
    const Shape shield = grow(polygon({{128.f, 44.f},
                                       {196.f, 70.f},
                                       {190.f, 146.f},
                                       {128.f, 210.f},
                                       {66.f, 146.f},
                                       {60.f, 70.f}}),
                              6.f);
    const Shape tick = unite(capsule({98.f, 130.f}, {120.f, 152.f}, 11.f),
                             capsule({120.f, 152.f}, {160.f, 100.f}, 11.f));
    drawIcon(canvas, subtract(shield, tick));
}

}  // namespace Kestrel::pictures
