#pragma once
// The game scene: entry 1 of the build's scene list, loaded in the background behind the
// loading screen. Its game code calls GameLoading::MarkAsReadyToHide() once the scene is set
// up, which lets the loading screen go.

#include "platform/core/scene.h"

namespace Kestrel::Content {

gridlock::SceneRecipe GameSceneRecipe();

}  // namespace Kestrel::Content
