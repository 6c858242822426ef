#pragma once
// The board's four borders: low red and white curbs, each a unit long along its local x and
// centred on its origin (the environment's controller stretches them to the side), with a
// solid collider on layer 11 sized to the curb's footprint and tall enough to stop a car.

#include <string>

#include "content/models/scenery_pieces.h"
#include "platform/core/scene_object.h"

namespace Kestrel::Models {

inline constexpr float kBorderWidth = 0.22f;
inline constexpr float kBorderHeight = 0.035f;    // low enough to be driven over on the way out
inline constexpr float kBorderBlockHeight = 1.f;  // the collider's height
inline constexpr float kBorderOffset = 1.15f;     // from the board's edge

struct BorderPieces {
    gridlock::SceneObject* left = nullptr;
    gridlock::SceneObject* top = nullptr;
    gridlock::SceneObject* right = nullptr;
    gridlock::SceneObject* bottom = nullptr;
};

BorderPieces buildBorders(gridlock::Transform& parent, int boardWidth, int boardHeight,
                          const EnvironmentLook& look);

}  // namespace Kestrel::Models
