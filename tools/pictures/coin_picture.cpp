// The coin: a gold disc with a raised rim, an embossed star and a shine.

#include "picture_catalogue.h"

namespace Kestrel::pictures {

void drawCoin(Canvas& canvas) {
    const Vec2 c(128.f, 124.f);
    const Color outline = hex(0x8a4600);
    canvas.fillSoft(circle(c + Vec2(0.f, 10.f), 112.f), solid(hex(0x000000, 0.25f)), 8.f);
    // Edge of the coin seen below the face.
    canvas.fill(circle(c + Vec2(0.f, 6.f), 114.f), solid(outline));
    canvas.fill(circle(c + Vec2(0.f, 6.f), 108.f), solid(hex(0xd97706)));
    canvas.fill(circle(c, 114.f), solid(outline));
    canvas.fill(
        circle(c, 108.f),
        linearGradient(c + Vec2(-70.f, -90.f), c + Vec2(70.f, 90.f),
                       {{0.f, hex(0xfff27a)}, {0.55f, hex(0xffc21a)}, {1.f, hex(0xf59e0b)}}));
    // The face sits lower than the rim: its light comes from the other side.
    canvas.fill(circle(c, 86.f), solid(hex(0xc26a00)));
    canvas.fill(circle(c, 82.f), linearGradient(c + Vec2(-60.f, -70.f), c + Vec2(60.f, 70.f),
                                                {{0.f, hex(0xf7a80d)}, {1.f, hex(0xffdc4a)}}));

    const Shape mark = grow(star(c + Vec2(0.f, 4.f), 52.f, 24.f), 3.f);
    canvas.fill(moved(grow(mark, 4.f), {0.f, 4.f}), solid(hex(0xb45f00)));
    canvas.fill(grow(mark, 4.f), solid(hex(0xc26a00)));
    canvas.fill(mark, verticalGradient(c.y - 52.f, c.y + 50.f, hex(0xfffbd0), hex(0xffc933)));

    // Shine: a bright stroke on the rim and a four-pointed sparkle.
    canvas.fill(arc(c, 97.f, 9.f, 195.f, 255.f), solid(hex(0xffffff, 0.85f)));
    canvas.fill(arc(c, 97.f, 9.f, 268.f, 280.f), solid(hex(0xffffff, 0.85f)));
    const Vec2 s = c + Vec2(58.f, -62.f);
    canvas.fill(grow(polygon({s + Vec2(0.f, -22.f), s + Vec2(5.f, -5.f), s + Vec2(22.f, 0.f),
                              s + Vec2(5.f, 5.f), s + Vec2(0.f, 22.f), s + Vec2(-5.f, 5.f),
                              s + Vec2(-22.f, 0.f), s + Vec2(-5.f, -5.f)}),
                     1.f),
                solid(hex(0xffffff, 0.95f)));
}

}  // namespace Kestrel::pictures
