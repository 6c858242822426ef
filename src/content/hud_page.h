#pragma once
// The interface layer of the game scene: the main screen-space canvas with the page registry
// on it, and the in-game HUD page with its buttons, level text and the black fade.

#include "framework/ui/ui_controller.h"

namespace Kestrel::Content {

UIController* BuildInterface();

}  // namespace Kestrel::Content
