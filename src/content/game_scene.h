#pragma once
// The game scene: entry 1 of the build's scene list, loaded in the background behind the
// loading screen. It holds the camera over the board, the light, the pools, the game and
// level controllers with the spawner, the start panel lying over the board and the
// full-screen touch surface. The game controller tells the loading screen when it is set up.

#include "content/game_content.h"
#include "platform/core/scene.h"

namespace Kestrel::Content {

// The camera's authored pitch and vertical field of view. The camera fits the board through
// the horizontal field of view it works out from the authored one once at start, and its
// opening animation ends at 50 degrees: authoring the same 50 makes the fit true to what the
// camera shows (a wider authored value would push every framing past the screen's edges).
inline constexpr float kCameraPitch = 55.f;
inline constexpr float kCameraFieldOfView = 50.f;

gridlock::SceneRecipe GameSceneRecipe(GameContent content);

}  // namespace Kestrel::Content
