// The block's and the gate's colours in each environment style.

#include "content/models/model_colors.h"
#include "content/models/obstacle_model.h"

namespace Kestrel::Models {

using gridlock::Color;
namespace P = Palette;

BlockColors BlockColorsOf(const EnvironmentLook& look) {
    const Color main = Color::hex(look.obstacleMain), stripe = Color::hex(look.obstacleStripe);
    switch (look.style) {
        case Skins::SceneryStyle::Winter:  // ice with a snow top
            return {Color::hex(0x8ccbe8), Color::hex(0xbfe6f7), Color::hex(0xfafcff), main, stripe};
        case Skins::SceneryStyle::Desert:  // sandstone with carved bands
            return {Color::hex(0xc49a5e), Color::hex(0xe2b87a), Color::hex(0xecc88f),
                    Color::hex(0xb5532e), Color::hex(0xf5e6c8)};
        case Skins::SceneryStyle::Town:
            break;
    }
    return {P::kConcreteDark, P::kConcrete, P::kConcrete, P::kBarrierRed, P::kWhitePaint};
}

GateColors GateColorsOf(const EnvironmentLook& look) {
    switch (look.style) {
        case Skins::SceneryStyle::Winter:  // a ski gate: red and white
            return {P::kSteel, Color::hex(look.obstacleMain), Color::hex(look.obstacleStripe),
                    Color::hex(0x3f7fd0)};
        case Skins::SceneryStyle::Desert:  // planks of two woods
            return {Color::hex(0x7a5230), Color::hex(0xd9a86c), Color::hex(0x8a5a33), P::kLampRed};
        case Skins::SceneryStyle::Town:
            break;
    }
    return {P::kSteel, P::kHazardYellow, P::kHazardBlack, P::kLampRed};
}

}  // namespace Kestrel::Models
