#pragma once
// The physics layers of the game's objects, and which of them meet.

namespace Kestrel::PhysicsLayers {

inline constexpr int CARS = 8;
inline constexpr int OBSTACLES = 9;
inline constexpr int WORLD_SPACE_BUTTONS =
    10;  // the win panel's 3D buttons, tag "WorldSpaceButton"
inline constexpr int BORDERS = 11;
inline constexpr int ROADS = 12;  // the road-entry triggers round the board
inline constexpr int PROPS = 13;  // tappable props in the surroundings
inline constexpr int COINS = 14;
inline constexpr int COIN_GATHER = 15;  // the trigger that counts reward coins
inline constexpr int COIN_FLOOR = 16;

// Sets the layer matrix of the current physics world: cars meet cars, obstacles, borders
// and roads only; coins meet their floor, their gathering trigger and each other only.
void Configure();

}  // namespace Kestrel::PhysicsLayers
