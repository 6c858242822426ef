#pragma once
// The physics layers of the game's objects, which of them meet, and the tags that the
// game's contact, trigger and ray tests look for.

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

inline constexpr const char* FLOOR_TAG = "Floor";  // reward coins land on it
inline constexpr const char* COINS_GATHER_POINT_TAG = "CoinsGatherPoint";  // coins fly into it
inline constexpr const char* WORLD_SPACE_BUTTON_TAG = "WorldSpaceButton";  // pressed by a ray

// Sets the layer matrix of the current physics world: cars meet cars, obstacles, borders
// and roads only; coins meet their floor, their gathering trigger and each other only.
void Configure();

}  // namespace Kestrel::PhysicsLayers
