#include "content/models/car_palette.h"

namespace Kestrel::Models {

std::vector<gridlock::Color> CarPalette() {
    using gridlock::Color;
    return {
        Color::hex(0xf0433a),  // red
        Color::hex(0x2f7bf5),  // blue
        Color::hex(0x28c06a),  // green
        Color::hex(0xffc928),  // yellow
        Color::hex(0x9b5cf6),  // purple
        Color::hex(0xff6fae),  // pink
        Color::hex(0x19c2d6),  // teal
        Color::hex(0xff8a2a),  // orange
    };
}

}  // namespace Kestrel::Models
