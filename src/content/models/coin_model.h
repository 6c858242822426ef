#pragma once
// The reward coin: a gold disc lying flat (its faces up and down, its axis along local y),
// centred on its object's origin, with a raised rim and an embossed star on both faces.

#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"

namespace Kestrel::Models {

inline constexpr float kCoinDiameter = 0.5f;
inline constexpr float kCoinThickness = 0.08f;

// Puts the coin's renderer on `object`. Every coin shares one mesh and one material while
// any coin lives, so a whole shower is one batch.
gridlock::MeshRenderer* BuildCoin(gridlock::SceneObject& object);

}  // namespace Kestrel::Models
