#pragma once
// The environment skins the store sells, as plain data shared by the 3D scenery
// (content/models) and the store's pictures (tools/pictures). Each changes everything
// round the board together: the ground and the board's asphalt and lines, the roads and
// curbs, the buildings and greenery of the surroundings, the props, and the obstacles.
// Colours are 0xRRGGBB.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Kestrel::Skins {

// What stands in the surroundings and which obstacle models the board uses.
enum class SceneryStyle {
    Town,    // lawns, round trees, houses and shops; cone, barrier, jersey block, gate
    Winter,  // snow, pines, snowy roofs; snowman, sled, ice block, ski gate
    Desert,  // sand, cacti and palms, adobe houses; cactus, barrel, sandstone block, log gate
};

struct EnvironmentSkinDesign {
    std::string id;  // the product's uniqueId is "environment_" + id
    std::string name;
    SceneryStyle style = SceneryStyle::Town;
    std::uint32_t sky = 0;
    // Ground.
    std::uint32_t ground = 0;
    std::uint32_t groundDark = 0;
    // Board: the parking strips in play and in their calm (start and win) look.
    std::uint32_t boardAsphalt = 0;
    std::uint32_t boardLine = 0;
    std::uint32_t calmAsphalt = 0;
    std::uint32_t calmLine = 0;
    // Roads and the board's borders.
    std::uint32_t roadAsphalt = 0;
    std::uint32_t roadLine = 0;
    std::uint32_t roadArrow = 0;
    std::uint32_t curbLight = 0;
    std::uint32_t curbDark = 0;
    std::uint32_t sidewalk = 0;
    std::uint32_t sidewalkEdge = 0;
    // Surroundings.
    std::uint32_t leaf = 0;
    std::uint32_t leafLight = 0;
    std::uint32_t leafDark = 0;
    std::uint32_t trunk = 0;
    std::array<std::uint32_t, 4> walls{};
    std::array<std::uint32_t, 4> roofs{};
    // Props and obstacles: the main colour and its stripe or trim.
    std::uint32_t signColor = 0;
    std::uint32_t obstacleMain = 0;
    std::uint32_t obstacleStripe = 0;
};

// In store order; the first is the environment a new player owns.
inline const std::vector<EnvironmentSkinDesign>& EnvironmentSkinDesigns() {
    static const std::vector<EnvironmentSkinDesign> all = {
        {"town",
         "Town",
         SceneryStyle::Town,
         0x9fd8ef,
         0x86cf5e,
         0x6fbf4f,
         0x3b404c,
         0xf4f4ee,
         0x596070,
         0x6b7282,
         0x4a505d,
         0xf1f1ea,
         0xdadbd6,
         0xf2f2ec,
         0xe84a4a,
         0xd9d3c7,
         0xbfb8ab,
         0x4fb648,
         0x74cc52,
         0x3a9a45,
         0x9a6b47,
         {0xfbeed7, 0xffc9a8, 0xbfead6, 0xbcdcff},
         {0xe0594a, 0x4f7fd9, 0x2fa59a, 0x767d8c},
         0x2f6fde,
         0xff7a1a,
         0xf7f7f2},
        {"winter",
         "Winter",
         SceneryStyle::Winter,
         0xc9ddf0,
         0xf4f8fc,
         0xdce8f3,
         0x2c3850,
         0xbfe3ff,
         0x4a5874,
         0x66789a,
         0x5a6a86,
         0xf4faff,
         0xd8e8f6,
         0xffffff,
         0x3f7fd0,
         0xe6eef6,
         0xbfcfdd,
         0x2f7d5b,
         0x4a9a72,
         0x23634a,
         0x7a5236,
         {0xd9534f, 0xf2c46d, 0x8fb9d9, 0xf7efe2},
         {0xffffff, 0xffffff, 0xffffff, 0xffffff},
         0x3f7fd0,
         0xd9362b,
         0xffffff},
        {"desert",
         "Desert",
         SceneryStyle::Desert,
         0xffd9a0,
         0xf0c27b,
         0xe2ac62,
         0x5b4636,
         0xfff1d6,
         0x7a6250,
         0x93796a,
         0x6a5443,
         0xfff1d6,
         0xf3dcb8,
         0xf5e6c8,
         0xc8553d,
         0xe8cf9f,
         0xc9a874,
         0x5f9e4a,
         0x86b85a,
         0x3f7a3a,
         0x8a5a33,
         {0xf2b880, 0xe59866, 0xf7d9a8, 0xd98a5b},
         {0xb5532e, 0x2f8f8a, 0xc7673a, 0x8a4b2f},
         0xc8553d,
         0x2f8f5a,
         0x8a5a33},
    };
    return all;
}

}  // namespace Kestrel::Skins
