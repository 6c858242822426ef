// A soft round shadow to lay under pictures and buttons: darkest in the middle, gone at the
// picture's edge.

#include "picture_catalogue.h"

namespace Kestrel::pictures {

void drawRoundShadow(Canvas& canvas) {
    canvas.fillSoft(circle({64.f, 64.f}, 30.f), solid(hex(0x000000, 0.55f)), 31.f);
}

}  // namespace Kestrel::pictures
