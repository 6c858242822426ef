#pragma once
// The scenery around the board, authored for a 6 x 8 board. The environment's controller
// moves and scales the parts per board, so each part's pivot and extent are fixed:
//
//   bottomParking   unit mesh x in [-1, 0], z in [-1, 0] (pivot at its far-right corner)
//   middleParking,  unit mesh x in [0, 1], z in [0, 1] (pivot at its near-left corner); all
//   topParking      three share parkingPatternMaterial ("Pattern", _Tiling x = bays / 3)
//   borders         low curbs, unit length along their local x, centred on their origin,
//                   left/right turned 90 degrees about y; solid colliders on layer 11. The
//                   right and far ones hang from anchors on the near and far roads, so that
//                   the controller's local moves keep all four 1.15 beyond the board's edges
//   topRoad         asphalt x 0..80, z 0..4.5 local; entry trigger x -0.25..80, z -0.25..0.75
//                   (layer 12); the left side's road and its trigger are children of it
//   rightRoad       x 0..4.5, z -80..0; trigger x -0.25..0.75, z -80..-0.25
//   bottomRoad      x -80..0, z -4.5..0; trigger x -80..-0.25, z -0.75..0.25
//   *EndPoint       empty objects on the lane centres, 2.25 from the board's edge
//   surroundings    grass, trees, houses, benches, lamps beyond the roads; they leave the
//                   roads clear where cars drive through them
//   props           tappable, layer 13, each with a solid box collider and an animator;
//                   they and the free parkings ride on the far and left surroundings
//   ground          grass to the horizon; a solid collider on layer 16 tagged "Floor" whose
//                   top is y = 0, for the reward coins to bounce on
//   coinsGather...  a trigger box on layer 15 tagged "CoinsGatherPoint", above the board
//
// Cars leave the left side driving up (+z), so the left side's road also runs up past the
// far road and through the far surroundings; its trigger covers only the board's side.

#include "content/models/scenery_pieces.h"
#include "platform/core/scene_object.h"
#include "platform/render/animator.h"
#include "platform/render/material.h"

namespace Kestrel::Models {

struct ArrowSignModel {
    gridlock::SceneObject* object = nullptr;
    gridlock::Animator* animator = nullptr;
};

struct BuildingSignModel {
    gridlock::SceneObject* object = nullptr;
    gridlock::Animator* animator = nullptr;
};

struct TrafficLightModel {
    gridlock::SceneObject* object = nullptr;
    gridlock::Animator* animator = nullptr;
    // Lit (unlit shader, bright) and active at start.
    gridlock::SceneObject* topColoredLight = nullptr;
    gridlock::SceneObject* middleColoredLight = nullptr;
    gridlock::SceneObject* bottomColoredLight = nullptr;
    // Dark, inactive at start, in the same places.
    gridlock::SceneObject* topGrayLight = nullptr;
    gridlock::SceneObject* middleGrayLight = nullptr;
    gridlock::SceneObject* bottomGrayLight = nullptr;
};

struct EnvironmentModel {
    gridlock::SceneObject* topEnvironment = nullptr;
    gridlock::SceneObject* rightEnvironment = nullptr;
    gridlock::SceneObject* bottomEnvironment = nullptr;
    gridlock::SceneObject* leftEnvironment = nullptr;

    gridlock::SceneObject* leftBorder = nullptr;
    gridlock::SceneObject* topBorder = nullptr;
    gridlock::SceneObject* rightBorder = nullptr;
    gridlock::SceneObject* bottomBorder = nullptr;

    gridlock::SceneObject* topRoad = nullptr;
    gridlock::SceneObject* rightRoad = nullptr;
    gridlock::SceneObject* bottomRoad = nullptr;
    gridlock::SceneObject* leftRoadTrigger = nullptr;

    gridlock::SceneObject* leftOutRoadEndPoint = nullptr;
    gridlock::SceneObject* bottomRoadEndPoint = nullptr;
    gridlock::SceneObject* rightRoadEndPoint = nullptr;
    gridlock::SceneObject* topRoadEndPoint = nullptr;

    gridlock::SceneObject* bottomParking = nullptr;
    gridlock::SceneObject* middleParking = nullptr;
    gridlock::SceneObject* topParking = nullptr;
    gridlock::SceneObject* topFreeParking = nullptr;
    gridlock::SceneObject* bottomFreeParking = nullptr;
    std::shared_ptr<gridlock::Material> parkingPatternMaterial;

    gridlock::SceneObject* coinsGatherTrigger = nullptr;
    gridlock::SceneObject* ground = nullptr;

    ArrowSignModel arrowSign;
    BuildingSignModel buildingSign;
    TrafficLightModel trafficLight;
};

// The board the environment is authored for.
inline constexpr int kAuthoredBoardWidth = 6;
inline constexpr int kAuthoredBoardHeight = 8;

EnvironmentModel BuildEnvironment(gridlock::SceneObject& root, const EnvironmentLook& look);

}  // namespace Kestrel::Models
