// The loading screen's car, seen from its right side and facing right: the board's red sedan
// (a rounded tub, a tapered cabin of dark glass under a roof of the body colour, headlights
// at the front, tail lights at the back) with empty wheel arches, and the wheel drawn on its
// own so that the game can turn it. A soft puff of exhaust goes with them.
//
// Measures follow the board's car model at 247 pixels a world unit: a 1.78-unit body from
// x = 36 to 476, standing on y = 236.

#include <cmath>

#include "picture_catalogue.h"

namespace Kestrel::pictures {

namespace {

const Color kOutline = hex(0x3d1410);
const Color kBodyTop = hex(0xff6b5e);
const Color kBody = hex(0xf0433a);
const Color kBodyBottom = hex(0xc92d27);
const Color kGlass = hex(0x27324a);
const Color kGlassShine = hex(0x6d84ad);
const Color kTrim = hex(0x3b3f4a);
const Color kWell = hex(0x1c1e24);
const Color kHeadlight = hex(0xfff6c8);
const Color kTailLight = hex(0xff3344);

constexpr float kOutlineWidth = 5.f;
constexpr float kGround = 236.f;
constexpr float kWheelRadius = 46.f;  // the tyre with its outline; see loading_wheel.png
const Vec2 kBackWheel(128.f, kGround - kWheelRadius);
const Vec2 kFrontWheel(384.f, kGround - kWheelRadius);

}  // namespace

void drawLoadingCar(Canvas& canvas) {
    // The tub with its arches cut out, the cabin above it, the bumpers at both ends.
    const Shape tubBox = roundedBox({256.f, 168.f}, {220.f, 38.f}, 30.f);
    const Shape arches =
        unite(circle(kBackWheel, kWheelRadius + 8.f), circle(kFrontWheel, kWheelRadius + 8.f));
    const Shape tub = subtract(tubBox, arches);
    const Shape cabin =
        grow(polygon({{112.f, 132.f}, {352.f, 132.f}, {306.f, 68.f}, {140.f, 68.f}}), 6.f);
    const Shape roof = roundedBox({222.f, 58.f}, {96.f, 9.f}, 8.f);
    const Shape bumpers = unite(roundedBox({42.f, 190.f}, {14.f, 12.f}, 7.f),
                                roundedBox({470.f, 190.f}, {14.f, 12.f}, 7.f));
    const Shape pipe = roundedBox({34.f, 206.f}, {14.f, 5.f}, 4.f);
    const Shape silhouette = unite({tub, cabin, roof, bumpers, pipe});

    canvas.fill(grow(silhouette, kOutlineWidth), solid(kOutline));
    // The dark inside of the arches, behind where the wheels go.
    canvas.fill(intersect(grow(tubBox, -2.f), arches), solid(kWell));
    canvas.fill(cabin, solid(kGlass));
    // Light on the glass: a slanted streak over each window.
    const Shape windows = grow(cabin, -7.f);
    canvas.fill(
        intersect(windows, polygon({{150.f, 132.f}, {176.f, 132.f}, {214.f, 60.f}, {188.f, 60.f}})),
        solid(withAlpha(kGlassShine, 0.7f)));
    canvas.fill(
        intersect(windows, polygon({{270.f, 132.f}, {284.f, 132.f}, {322.f, 60.f}, {308.f, 60.f}})),
        solid(withAlpha(kGlassShine, 0.55f)));
    // The pillar between the two windows.
    canvas.fill(
        intersect(cabin, polygon({{226.f, 132.f}, {240.f, 132.f}, {236.f, 60.f}, {224.f, 60.f}})),
        solid(kTrim));
    canvas.fill(roof, verticalGradient(48.f, 68.f, kBodyTop, kBody));
    canvas.fill(tub, linearGradient({0.f, 130.f}, {0.f, 206.f},
                                    {{0.f, kBodyTop}, {0.45f, kBody}, {1.f, kBodyBottom}}));
    // Gloss along the upper tub, a door seam and its handle.
    canvas.fill(intersect(grow(tub, -6.f), roundedBox({256.f, 144.f}, {200.f, 7.f}, 7.f)),
                solid(hex(0xffffff, 0.35f)));
    canvas.fill(
        subtract(intersect(grow(tub, -8.f), roundedBox({246.f, 170.f}, {2.f, 32.f}, 2.f)), arches),
        solid(withAlpha(kOutline, 0.45f)));
    canvas.fill(roundedBox({222.f, 156.f}, {12.f, 3.5f}, 3.5f), solid(withAlpha(kOutline, 0.6f)));
    // Lights wrap round the ends; the bumpers and the exhaust pipe are trim.
    canvas.fill(intersect(grow(tubBox, -1.f), roundedBox({474.f, 146.f}, {18.f, 12.f}, 6.f)),
                solid(kHeadlight));
    canvas.fill(intersect(grow(tubBox, -1.f), roundedBox({38.f, 146.f}, {16.f, 11.f}, 6.f)),
                solid(kTailLight));
    canvas.fill(bumpers, verticalGradient(178.f, 202.f, hex(0x5a5f6c), kTrim));
    canvas.fill(pipe, solid(hex(0x6b707c)));
}

void drawLoadingWheel(Canvas& canvas) {
    // A tyre 60 pixels round with its outline, a pale hub with five spokes (so that its turn
    // shows) and a cap; it stands for a tyre of kWheelRadius in the car's picture.
    const Vec2 c(64.f, 64.f);
    canvas.fill(circle(c, 60.f), solid(kOutline));
    canvas.fill(circle(c, 55.f), solid(hex(0x2a2c33)));
    canvas.fill(subtract(circle(c, 48.f), circle(c, 45.f)), solid(hex(0x3c3f48)));
    canvas.fill(circle(c, 34.f), solid(hex(0x8e95a3)));
    canvas.fill(circle(c, 31.f), linearGradient(c + Vec2(-24.f, -24.f), c + Vec2(24.f, 24.f),
                                                {{0.f, hex(0xeef1f6)}, {1.f, hex(0xaab2c0)}}));
    for (int i = 0; i < 5; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / 5.f;
        const Vec2 hole = c + 19.f * Vec2(std::sin(angle), -std::cos(angle));
        canvas.fill(circle(hole, 6.5f), solid(hex(0x5c6370)));
    }
    canvas.fill(circle(c, 8.f), solid(hex(0x5c6370)));
    canvas.fill(circle(c + Vec2(-2.f, -2.f), 3.f), solid(hex(0xffffff, 0.8f)));
}

void drawLoadingPuff(Canvas& canvas) {
    canvas.fillSoft(circle({32.f, 32.f}, 20.f), solid(hex(0xf4f6f8, 0.9f)), 10.f);
}

}  // namespace Kestrel::pictures
