#pragma once
// The game scene: entry 1 of the build's scene list, loaded in the background behind the
// loading screen. It holds the camera over the board, the light, the pools, the game and
// level controllers with the spawner, the start panel lying over the board and the
// full-screen touch surface. The game controller tells the loading screen when it is set up.

#include "content/game_content.h"
#include "platform/core/scene.h"

namespace Kestrel::Content {

// The camera's authored pitch and vertical field of view.
inline constexpr float kCameraPitch = 55.f;
inline constexpr float kCameraFieldOfView = 60.f;

gridlock::SceneRecipe GameSceneRecipe(GameContent content);

}  // namespace Kestrel::Content
