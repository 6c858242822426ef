#pragma once
// Physics layers the board's models put their colliders on.

namespace Kestrel::Models {

inline constexpr int kBorderLayer = 11;       // solid curbs around the board
inline constexpr int kRoadTriggerLayer = 12;  // where a car leaves the board for the road
inline constexpr int kPropLayer = 13;         // tappable scenery
inline constexpr int kCoinsGatherLayer = 15;  // the coins' destination
inline constexpr int kCoinFloorLayer = 16;    // the ground the reward coins bounce on

inline constexpr const char* kCoinsGatherTag = "CoinsGatherPoint";
inline constexpr const char* kFloorTag = "Floor";

}  // namespace Kestrel::Models
