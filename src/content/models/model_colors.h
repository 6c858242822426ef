/*
 * Compile-time colours that the model builders pass to MeshBuilder shapes, written as red, green,
 * blue from the high byte down. Because they are inline constexpr, each source file can include
 * them without defining them twice. Cone and gate code reaches them through the alias P, and the
 * BlockColorsOf and GateColorsOf functions mix them with colours from the environment look. The
 * groups are only a guide to where a colour is used, so search for a constant's name before
 * changing it.
 */
#pragma once
// The board's colour scheme: one place to tune the look of every model.

#include "platform/core/color.h"

namespace Kestrel::Models::Palette {

using gridlock::Color;

// Cars.
inline constexpr Color kGlass = Color::hex(0x27324a);
inline constexpr Color kTyre = Color::hex(0x2a2c33);
inline constexpr Color kHub = Color::hex(0xc9ced8);
inline constexpr Color kTrim = Color::hex(0x3b3f4a);
inline constexpr Color kHeadlight = Color::hex(0xfff6c8);
inline constexpr Color kTailLight = Color::hex(0xff3344);
// Shared beyond the cars: it also paints the cone's two bands and the second stripe of the Town
// block, so a change here shows on those obstacles too.
inline constexpr Color kWhitePaint = Color::hex(0xf7f7f2);
inline constexpr Color kSignYellow = Color::hex(0xffd23f);

// Obstacles.
inline constexpr Color kConeOrange = Color::hex(0xff7a1a);
inline constexpr Color kRubber = Color::hex(0x33353c);
// The Town block takes this for its first band whatever look.obstacleMain holds; Winter uses the
// look's value and Desert a fixed one of its own.
inline constexpr Color kBarrierRed = Color::hex(0xe8343f);
inline constexpr Color kConcrete = Color::hex(0xc4c2bb);
inline constexpr Color kConcreteDark = Color::hex(0x9c9a94);
// With kHazardBlack this makes the Town gate's blade: bands 0, 2 and 4 are yellow, 1 and 3 black,
// so the two need strong contrast.
inline constexpr Color kHazardYellow = Color::hex(0xffc61a);
inline constexpr Color kHazardBlack = Color::hex(0x2b2b30);
// Housing of the gate in both Town and Winter.
inline constexpr Color kSteel = Color::hex(0x7d8694);
// The gate's lamp in Town and Desert; Winter sets its own colour.
inline constexpr Color kLampRed = Color::hex(0xff4a3d);

// Ground and roads.
inline constexpr Color kBoardAsphalt = Color::hex(0x3b404c);
inline constexpr Color kBoardLine = Color::hex(0xf4f4ee);
inline constexpr Color kCalmAsphalt = Color::hex(0x596070);
inline constexpr Color kCalmLine = Color::hex(0x6b7282);
inline constexpr Color kRoadAsphalt = Color::hex(0x4a505d);
inline constexpr Color kRoadLine = Color::hex(0xf1f1ea);
inline constexpr Color kRoadArrow = Color::hex(0xdadbd6);
inline constexpr Color kCurbLight = Color::hex(0xf2f2ec);
inline constexpr Color kCurbDark = Color::hex(0xe84a4a);
inline constexpr Color kSidewalk = Color::hex(0xd9d3c7);
inline constexpr Color kSidewalkEdge = Color::hex(0xbfb8ab);
inline constexpr Color kGrass = Color::hex(0x86cf5e);
inline constexpr Color kGrassDark = Color::hex(0x6fbf4f);

// Scenery.
inline constexpr Color kLeaf = Color::hex(0x4fb648);
inline constexpr Color kLeafLight = Color::hex(0x74cc52);
inline constexpr Color kLeafDark = Color::hex(0x3a9a45);
inline constexpr Color kTrunk = Color::hex(0x9a6b47);
inline constexpr Color kWallCream = Color::hex(0xfbeed7);
inline constexpr Color kWallPeach = Color::hex(0xffc9a8);
inline constexpr Color kWallMint = Color::hex(0xbfead6);
inline constexpr Color kWallSky = Color::hex(0xbcdcff);
inline constexpr Color kRoofRed = Color::hex(0xe0594a);
inline constexpr Color kRoofBlue = Color::hex(0x4f7fd9);
inline constexpr Color kRoofTeal = Color::hex(0x2fa59a);
inline constexpr Color kRoofGrey = Color::hex(0x767d8c);
inline constexpr Color kWindow = Color::hex(0x6fb7e8);
inline constexpr Color kDoor = Color::hex(0x8a5a3c);
inline constexpr Color kAwningWhite = Color::hex(0xfdfdf8);
inline constexpr Color kBenchWood = Color::hex(0xc98a4b);
inline constexpr Color kPole = Color::hex(0x5c6370);
inline constexpr Color kLampGlow = Color::hex(0xfff1b0);
inline constexpr Color kFlowerPink = Color::hex(0xff7eb6);
inline constexpr Color kFlowerYellow = Color::hex(0xffe066);
inline constexpr Color kFlowerWhite = Color::hex(0xffffff);
inline constexpr Color kSignBlue = Color::hex(0x2f6fde);

// Traffic light.
inline constexpr Color kLightRed = Color::hex(0xff3b30);
inline constexpr Color kLightYellow = Color::hex(0xffcc00);
inline constexpr Color kLightGreen = Color::hex(0x34d158);
inline constexpr Color kLightOff = Color::hex(0x3a3d45);
inline constexpr Color kHousing = Color::hex(0x2f333b);

}  // namespace Kestrel::Models::Palette
