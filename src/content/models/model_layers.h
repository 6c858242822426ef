#pragma once
// The physics layers and tags the board's models put their colliders on: the game's own,
// under the names the models use.

#include "game/physics_layers.h"

namespace Kestrel::Models {

inline constexpr int kBorderLayer = PhysicsLayers::BORDERS;     // solid curbs around the board
inline constexpr int kRoadTriggerLayer = PhysicsLayers::ROADS;  // where a car leaves the board
inline constexpr int kPropLayer = PhysicsLayers::PROPS;         // tappable scenery
inline constexpr int kCoinsGatherLayer = PhysicsLayers::COIN_GATHER;  // the coins' destination
inline constexpr int kCoinFloorLayer = PhysicsLayers::COIN_FLOOR;     // the ground coins bounce on

inline constexpr const char* kCoinsGatherTag = PhysicsLayers::COINS_GATHER_POINT_TAG;
inline constexpr const char* kFloorTag = PhysicsLayers::FLOOR_TAG;

}  // namespace Kestrel::Models
