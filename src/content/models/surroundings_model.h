#pragma once
// The decorated surroundings beyond each side of the board, for the authored board. Each
// side is one object holding one merged mesh of its static pieces (lawns, sidewalks,
// houses, shops, trees, lamps, benches); the environment's controller moves the top, right
// and bottom ones per board, the left one stays. Each keeps clear the roads that run
// through it, in its own local frame:
//
//   top     origin at the board's far-left corner + 5 in z; pieces at z >= 0 and x >= -0.25
//           (the left road, x -4.75..-0.25, runs up through it)
//   right   origin at the board's far-right corner + 5 in x; pieces at x >= 0, z <= 0.2
//           (the far road lies just beyond z = 0.25)
//   bottom  origin at the board's near-right corner - 5 in z; pieces at z <= 0 and in
//           x -3..0.2 or 4.8..7 (the right road, x 0.25..4.75, runs down through it; the
//           right side's pieces begin beyond x = 7)
//   left    origin at the world's origin; pieces at x <= -5, outside z -5..0 (the near
//           road crosses there)
//
// Holes are left for the template's props and free parkings, which the environment builds
// under these objects (see environment_model.cpp for where).

#include "content/models/scenery_pieces.h"
#include "platform/core/scene_object.h"

namespace Kestrel::Models {

struct SurroundingsPieces {
    gridlock::SceneObject* top = nullptr;
    gridlock::SceneObject* right = nullptr;
    gridlock::SceneObject* bottom = nullptr;
    gridlock::SceneObject* left = nullptr;
};

SurroundingsPieces buildSurroundings(gridlock::Transform& parent, int boardWidth, int boardHeight,
                                     const EnvironmentLook& look);

}  // namespace Kestrel::Models
