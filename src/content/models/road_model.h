#pragma once
// The roads around the board: asphalt 4.5 wide with an outer edge line and arrows along the
// lane, the road-entry triggers (layer 12) and the finish points on the lane centres.
// Positions are those of the authored board; the environment's controller moves the three
// pieces per board (the left side's road and trigger ride on the far road).

#include "content/models/scenery_pieces.h"
#include "platform/core/scene_object.h"

namespace Kestrel::Models {

inline constexpr float kRoadWidth = 4.5f;
inline constexpr float kRoadLength = 80.f;
inline constexpr float kLaneOffset = 2.25f;  // lane centre from the road's board edge
inline constexpr float kTriggerHeight = 1.5f;

struct RoadPieces {
    gridlock::SceneObject* topRoad = nullptr;
    gridlock::SceneObject* rightRoad = nullptr;
    gridlock::SceneObject* bottomRoad = nullptr;
    gridlock::SceneObject* leftRoad = nullptr;  // the asphalt only, a child of topRoad
    gridlock::SceneObject* leftRoadTrigger = nullptr;
    gridlock::SceneObject* topRoadEndPoint = nullptr;
    gridlock::SceneObject* rightRoadEndPoint = nullptr;
    gridlock::SceneObject* bottomRoadEndPoint = nullptr;
    gridlock::SceneObject* leftOutRoadEndPoint = nullptr;
};

RoadPieces buildRoads(gridlock::Transform& parent, int boardWidth, int boardHeight,
                      const EnvironmentLook& look);

}  // namespace Kestrel::Models
