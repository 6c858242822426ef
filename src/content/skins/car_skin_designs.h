#pragma once
// The car skins the store sells, as plain data: the 3D models (content/models) and the
// store's pictures (tools/pictures) are both drawn from this one table, so a skin looks the
// same in the grid, in the preview and on the board. Colours are 0xRRGGBB.
//
// A skin names the shapes it builds for each car length; the copies of a car kind in a pool
// take its shapes and paints in turn. A length the skin does not list takes the shapes of
// the nearest length it does, so a new car kind is covered by every skin at once and gets
// its own look by adding its length to each skin's `kinds`.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace Kestrel::Skins {

enum class CarShape {
    Sedan,
    Hatchback,
    Taxi,
    SportsCar,
    Beetle,  // round retro coupe
    Jeep,    // boxy off-roader on big wheels with a spare at the back
    Van,
    Pickup,
    Bus,
    Camper,     // retro van, two-tone, with a pop-up roof
    FireTruck,  // cab in front, ladder on top
    CityBus,    // tall, windows all along, doors on the kerb side
    BoxTruck,   // short cab, tall white cargo box with a stripe of the body colour
};

// Paint laid over the body in the accent colour.
enum class CarPattern {
    Plain,
    RacingStripes,  // two stripes nose to tail
    CheckerBand,    // a band of checks along each side
    TwoTone,        // the upper body and roof in the accent
    LightBar,       // a roof bar of red and blue lamps, white doors
    SideStripe,     // one broad stripe along each side
};

struct CarPaint {
    std::uint32_t body = 0;
    std::uint32_t accent = 0;
};

struct CarKindShapes {
    int length = 2;
    std::vector<CarShape> shapes;
};

struct CarSkinDesign {
    std::string id;    // the product's uniqueId is "car_" + id
    std::string name;  // shown in the store's pictures
    CarPattern pattern = CarPattern::Plain;
    std::vector<CarPaint> paints;
    std::vector<CarKindShapes> kinds;

    // The shapes for a car of `length` cells: the skin's own, else the nearest length's.
    const std::vector<CarShape>& ShapesFor(int length) const {
        const CarKindShapes* best = &kinds.front();
        for (const CarKindShapes& k : kinds)
            if (std::abs(k.length - length) < std::abs(best->length - length)) best = &k;
        return best->shapes;
    }
    // The look of copy `copy` of a car of `length` cells.
    CarShape ShapeOf(int length, int copy) const {
        const std::vector<CarShape>& s = ShapesFor(length);
        return s[static_cast<std::size_t>(copy) % s.size()];
    }
    const CarPaint& PaintOf(int copy) const {
        return paints[static_cast<std::size_t>(copy) % paints.size()];
    }
};

// In store order; the first is the skin a new player owns.
inline const std::vector<CarSkinDesign>& CarSkinDesigns() {
    using S = CarShape;
    static const std::vector<CarSkinDesign> all = {
        {"classic",
         "Classic",
         CarPattern::Plain,
         {{0xf0433a, 0xf7f7f2},
          {0x2f7bf5, 0xf7f7f2},
          {0x28c06a, 0xf7f7f2},
          {0xffc928, 0xf7f7f2},
          {0x9b5cf6, 0xf7f7f2},
          {0xff6fae, 0xf7f7f2},
          {0x19c2d6, 0xf7f7f2},
          {0xff8a2a, 0xf7f7f2}},
         {{2, {S::Sedan, S::Hatchback, S::Taxi, S::SportsCar}},
          {3, {S::Van, S::Pickup, S::Bus}},
          {4, {S::CityBus, S::BoxTruck}}}},
        {"taxi",
         "Taxi Fleet",
         CarPattern::CheckerBand,
         {{0xffc21a, 0x25262b}, {0xffd447, 0x25262b}},
         {{2, {S::Taxi}}, {3, {S::Van}}, {4, {S::CityBus}}}},
        {"police",
         "Police",
         CarPattern::LightBar,
         {{0x1f2a44, 0xf7f7f2}, {0x25262b, 0xf7f7f2}},
         {{2, {S::Sedan, S::Hatchback}}, {3, {S::Van}}, {4, {S::BoxTruck}}}},
        {"racing",
         "Racing",
         CarPattern::RacingStripes,
         {{0x1d4ed8, 0xf7f7f2}, {0xf97316, 0x1f2937}, {0xdc2626, 0xfacc15}, {0x10b981, 0xf7f7f2}},
         {{2, {S::SportsCar}}, {3, {S::Pickup}}, {4, {S::BoxTruck}}}},
        {"retro",
         "Retro",
         CarPattern::TwoTone,
         {{0x7cc6b8, 0xfdf3e1}, {0xf4a6a0, 0xfdf3e1}, {0xf6d28b, 0xfdf3e1}, {0x9bb7e0, 0xfdf3e1}},
         {{2, {S::Beetle}}, {3, {S::Camper}}, {4, {S::Camper}}}},
        {"rescue",
         "Rescue",
         CarPattern::SideStripe,
         {{0xd7261e, 0xf7f7f2}, {0xf7f7f2, 0xd7261e}},
         {{2, {S::Hatchback, S::Sedan}}, {3, {S::FireTruck, S::Van}}, {4, {S::FireTruck}}}},
        {"offroad",
         "Off-Road",
         CarPattern::Plain,
         {{0x6b7a3c, 0x2d2f26}, {0xc8a86b, 0x2d2f26}, {0x8a5a3c, 0x2d2f26}},
         {{2, {S::Jeep}}, {3, {S::Pickup}}, {4, {S::BoxTruck}}}},
        {"neon",
         "Neon",
         CarPattern::SideStripe,
         {{0x1b1b2f, 0x22d3ee}, {0x1b1b2f, 0xf472b6}, {0x1b1b2f, 0xa3e635}},
         {{2, {S::SportsCar, S::Hatchback}}, {3, {S::Bus}}, {4, {S::CityBus}}}},
    };
    return all;
}

}  // namespace Kestrel::Skins
