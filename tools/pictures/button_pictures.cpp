// Button backgrounds: a rounded pill with a darker lip below its face, a gloss on its upper
// half, a dark outline and a soft shadow. The same drawing in three colours.
//
// Nine-slice borders (left, right, top, bottom) are 56, 56, 56, 68 pixels: columns 56..263
// are the same in every column, and rows 56..59 the same in outline and shadow, so those may
// be stretched.

#include "picture_catalogue.h"

namespace Kestrel::pictures {

namespace {

struct ButtonColors {
    Color faceTop;
    Color faceBottom;
    Color lip;
    Color outline;
    float glossAlpha;
};

void drawButton(Canvas& canvas, const ButtonColors& colors) {
    const Shape face = roundedBox({160.f, 56.f}, {150.f, 48.f}, 44.f);
    const Shape lip = moved(face, {0.f, 10.f});
    const Shape body = grow(unite(face, lip), 5.f);
    canvas.fillSoft(moved(body, {0.f, 4.f}), solid(hex(0x000000, 0.28f)), 4.f);
    canvas.fill(body, solid(colors.outline));
    canvas.fill(lip, solid(colors.lip));
    canvas.fill(face, verticalGradient(8.f, 104.f, colors.faceTop, colors.faceBottom));
    canvas.fill(intersect(grow(face, -6.f), roundedBox({160.f, 32.f}, {132.f, 16.f}, 16.f)),
                solid(hex(0xffffff, colors.glossAlpha)));
}

}  // namespace

void drawGreenButton(Canvas& canvas) {
    drawButton(canvas, {hex(0x8cf060), hex(0x2fb34a), hex(0x1e8a3a), hex(0x135226), 0.35f});
}

void drawYellowButton(Canvas& canvas) {
    drawButton(canvas, {hex(0xffe866), hex(0xffb41c), hex(0xdc8500), hex(0x6e3c00), 0.4f});
}

void drawGreyButton(Canvas& canvas) {
    drawButton(canvas, {hex(0xffffff), hex(0xdfe6ef), hex(0xa7b3c4), hex(0x465270), 0.6f});
}

}  // namespace Kestrel::pictures
