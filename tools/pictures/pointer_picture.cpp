// The tutorial's pointer: a white hand pointing up with its index finger, in the icons'
// raised look. The fingertip is at (128, 20) of the 256 x 256 picture, where the tutorial
// places the point it shows.

#include "picture_catalogue.h"
#include "raised_glyph.h"

namespace Kestrel::pictures {

void drawPointer(Canvas& canvas) {
    GlyphLook look;
    look.faceTop = hex(0xffffff);
    look.faceBottom = hex(0xe6ecf5);
    look.outline = hex(0x22305c);
    look.outlineWidth = 9.f;
    look.depth = 7.f;
    look.shadowBlur = 10.f;
    look.shadowDrop = 8.f;
    const Shape finger = capsule({128.f, 46.f}, {128.f, 150.f}, 22.f);
    const Shape knuckles = unite({capsule({160.f, 130.f}, {160.f, 158.f}, 20.f),
                                  capsule({190.f, 142.f}, {190.f, 166.f}, 19.f),
                                  capsule({218.f, 156.f}, {216.f, 178.f}, 17.f)});
    const Shape palm = roundedBox({168.f, 196.f}, {58.f, 40.f}, 30.f);
    const Shape thumb = capsule({86.f, 164.f}, {116.f, 206.f}, 20.f);
    drawRaisedGlyph(canvas, unite({finger, knuckles, palm, thumb}), look, 24.f, 240.f);
}

}  // namespace Kestrel::pictures
