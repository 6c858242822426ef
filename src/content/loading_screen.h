#pragma once
// The loading screen: the game's title over a little world in which the red car drives along
// a road between houses and trees (see LoadingDrive), and below it a plate with the progress
// bar and the "Loading.." text. Its canvas fits a 1080 x 1500 column inside any screen, so
// nothing is cut off in landscape; sky, grass and road reach across the whole screen. The
// whole picture fades out with the background when loading is over.

#include "platform/core/scene_object.h"

namespace Kestrel::Content {

// The loading screen's canvas and what LoadingGraphics and LoadingDrive need; call inside a
// build scope.
gridlock::SceneObject* BuildLoadingScreen(int sortOrder);

}  // namespace Kestrel::Content
