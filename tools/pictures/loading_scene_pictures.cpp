// The loading screen's world: the sky, a cloud, a strip of houses and trees for the horizon
// and a stretch of road with the board's red and white kerbs. The strip and the road repeat
// seamlessly from left to right, so the game can scroll them past the car.

#include "picture_catalogue.h"

namespace Kestrel::pictures {

namespace {

// The board's scenery colours, softened a little towards the sky so that they stay behind
// the car.
const Color kHaze = hex(0xd6f1fc);
Color far(std::uint32_t rgb) {
    return mix(hex(rgb), kHaze, 0.18f);
}

constexpr float kStripGround = 232.f;  // where the strip's houses and trees stand

void drawTree(Canvas& canvas, float x, float radius) {
    const float trunkTop = kStripGround - radius * 0.9f;
    canvas.fill(roundedBox({x, (trunkTop + kStripGround) * 0.5f},
                           {radius * 0.14f, (kStripGround - trunkTop) * 0.5f}, 3.f),
                solid(far(0x9a6b47)));
    const Vec2 c(x, kStripGround - radius * 1.75f);
    const Shape crown =
        unite({circle(c, radius), circle(c + Vec2(-radius * 0.55f, radius * 0.35f), radius * 0.7f),
               circle(c + Vec2(radius * 0.55f, radius * 0.35f), radius * 0.7f)});
    canvas.fill(crown, solid(far(0x3a9a45)));
    canvas.fill(intersect(crown, moved(crown, {-radius * 0.12f, -radius * 0.16f})),
                solid(far(0x4fb648)));
    canvas.fill(intersect(crown, circle(c + Vec2(-radius * 0.3f, -radius * 0.35f), radius * 0.45f)),
                solid(far(0x74cc52)));
}

struct House {
    float left;
    float width;
    float height;
    std::uint32_t wall;
    std::uint32_t roof;
    int floors;
};

void drawHouse(Canvas& canvas, const House& h) {
    const float top = kStripGround - h.height;
    const float mid = h.left + h.width * 0.5f;
    const Shape wall =
        roundedBox({mid, top + h.height * 0.5f}, {h.width * 0.5f, h.height * 0.5f}, 3.f);
    canvas.fill(wall, solid(far(h.wall)));
    // The wall's shaded right side, as the board's buildings are lit from the left.
    canvas.fill(intersect(wall, roundedBox({h.left + h.width * 0.86f, top + h.height * 0.5f},
                                           {h.width * 0.14f, h.height * 0.5f}, 0.f)),
                solid(withAlpha(hex(0x7a6a5a), 0.16f)));
    const float roofHeight = h.width * 0.38f;
    const Shape roof = grow(polygon({{h.left - 8.f, top + 4.f},
                                     {mid, top - roofHeight},
                                     {h.left + h.width + 8.f, top + 4.f}}),
                            3.f);
    canvas.fill(roof, solid(far(h.roof)));
    canvas.fill(intersect(roof, roundedBox({mid, top + 2.f}, {h.width * 0.5f + 12.f, 4.f}, 0.f)),
                solid(withAlpha(hex(0x000000), 0.18f)));

    // A door on the ground floor, windows in rows above and beside it.
    const float floorHeight = h.height / static_cast<float>(h.floors);
    canvas.fill(roundedBox({mid, kStripGround - 22.f}, {11.f, 22.f}, 3.f), solid(far(0x8a5a3c)));
    for (int f = 0; f < h.floors; ++f) {
        const float y = kStripGround - floorHeight * (static_cast<float>(f) + 0.55f);
        for (const float side : {-1.f, 1.f}) {
            const Vec2 at(mid + side * h.width * 0.28f, y);
            canvas.fill(roundedBox(at, {14.f, 13.f}, 3.f), solid(far(0xffffff)));
            canvas.fill(roundedBox(at, {10.f, 9.f}, 2.f), solid(far(0x6fb7e8)));
        }
    }
}

}  // namespace

void drawLoadingSky(Canvas& canvas) {
    canvas.fill(roundedBox({4.f, 128.f}, {8.f, 140.f}, 0.f),
                verticalGradient(0.f, 256.f, hex(0x5db6ee), kHaze));
}

void drawLoadingCloud(Canvas& canvas) {
    const Shape puffs =
        unite({circle({72.f, 78.f}, 30.f), circle({118.f, 58.f}, 42.f), circle({168.f, 66.f}, 34.f),
               circle({204.f, 84.f}, 24.f), roundedBox({136.f, 90.f}, {96.f, 18.f}, 18.f)});
    const Shape cloud = intersect(puffs, roundedBox({128.f, 54.f}, {128.f, 54.f}, 0.f));
    canvas.fill(cloud, verticalGradient(20.f, 108.f, hex(0xffffff), hex(0xe2f1fb)));
    canvas.fill(intersect(cloud, moved(cloud, {0.f, -8.f})), solid(hex(0xffffff, 0.6f)));
}

void drawLoadingScenery(Canvas& canvas) {
    // Nothing crosses the left or right edge, so copies side by side join without a seam.
    drawTree(canvas, 52.f, 34.f);
    drawHouse(canvas, {96.f, 130.f, 116.f, 0xfbeed7, 0xe0594a, 2});
    drawTree(canvas, 272.f, 28.f);
    drawTree(canvas, 318.f, 40.f);
    drawHouse(canvas, {372.f, 150.f, 150.f, 0xbfead6, 0x2fa59a, 3});
    drawTree(canvas, 572.f, 32.f);
    drawHouse(canvas, {620.f, 112.f, 100.f, 0xffc9a8, 0x4f7fd9, 2});
    drawTree(canvas, 780.f, 42.f);
    drawHouse(canvas, {830.f, 130.f, 128.f, 0xbcdcff, 0x767d8c, 2});
    drawTree(canvas, 994.f, 24.f);
    // The grass the strip stands on, the colour of the verge below it.
    canvas.fill(roundedBox({512.f, 244.f}, {520.f, 12.f}, 0.f), solid(hex(0x86cf5e)));
    canvas.fill(roundedBox({512.f, kStripGround + 1.f}, {520.f, 2.f}, 0.f), solid(hex(0x6fbf4f)));
}

void drawLoadingRoad(Canvas& canvas) {
    // Kerbs of alternate red and white blocks along both edges, asphalt between them with a
    // dashed centre line: two dashes, so that a copy spans a wide stretch of screen.
    canvas.fill(roundedBox({256.f, 128.f}, {268.f, 128.f}, 0.f),
                verticalGradient(24.f, 232.f, hex(0x434955), hex(0x4f5563)));
    for (int i = 0; i < 16; ++i) {
        const Color block = i % 2 == 0 ? hex(0xe84a4a) : hex(0xf2f2ec);
        const float x = 16.f + 32.f * static_cast<float>(i);
        canvas.fill(roundedBox({x, 10.f}, {16.f, 10.f}, 0.f), solid(block));
        canvas.fill(roundedBox({x, 243.f}, {16.f, 13.f}, 0.f), solid(block));
    }
    canvas.fill(roundedBox({256.f, 22.f}, {268.f, 2.f}, 0.f), solid(hex(0x000000, 0.25f)));
    canvas.fill(roundedBox({256.f, 229.f}, {268.f, 2.f}, 0.f), solid(hex(0x000000, 0.2f)));
    for (const float x : {104.f, 360.f})
        canvas.fill(roundedBox({x, 128.f}, {64.f, 7.f}, 4.f), solid(hex(0xf1f1ea)));
}

}  // namespace Kestrel::pictures
