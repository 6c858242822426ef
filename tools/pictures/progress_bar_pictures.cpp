// The loading screen's progress: a dark plate that holds the bar and the loading text (white
// letters on it read at any size, and still read while it fades over the game), the bar's
// sunken track and its orange fill, whose right end the game crops.

#include "picture_catalogue.h"

namespace Kestrel::pictures {

namespace {

const Color kNavy = hex(0x1d3557);
const Color kNavyDark = hex(0x0f1d33);

}  // namespace

void drawProgressPlate(Canvas& canvas) {
    const Shape plate = roundedBox({352.f, 92.f}, {336.f, 76.f}, 44.f);
    canvas.fillSoft(moved(plate, {0.f, 6.f}), solid(hex(0x000000, 0.3f)), 8.f);
    canvas.fill(grow(plate, 4.f), solid(kNavyDark));
    canvas.fill(plate, verticalGradient(16.f, 168.f, hex(0x2b4a78), kNavy));
    canvas.fill(subtract(grow(plate, -5.f), grow(plate, -8.f)), solid(hex(0xffffff, 0.14f)));
}

void drawProgressTrack(Canvas& canvas) {
    const Shape track = roundedBox({288.f, 27.f}, {282.f, 23.f}, 23.f);
    canvas.fill(track, solid(kNavyDark));
    // The inside is sunken: a shadow along its upper edge.
    canvas.fill(grow(track, -3.f), solid(hex(0x142640)));
    canvas.fill(intersect(grow(track, -3.f), moved(grow(track, -3.f), {0.f, -6.f})),
                solid(hex(0x0a1424, 0.6f)));
}

void drawProgressFill(Canvas& canvas) {
    const Shape fill = roundedBox({288.f, 27.f}, {276.f, 17.f}, 17.f);
    canvas.fill(grow(fill, 2.f), solid(hex(0x7a2a0c)));
    canvas.fill(fill, verticalGradient(10.f, 44.f, hex(0xffc93c), hex(0xf06a1a)));
    canvas.fill(intersect(grow(fill, -4.f), roundedBox({288.f, 18.f}, {268.f, 5.f}, 5.f)),
                solid(hex(0xffffff, 0.45f)));
}

}  // namespace Kestrel::pictures
