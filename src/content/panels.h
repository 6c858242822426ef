#pragma once
// The start and win panels of the game scene: canvases lying on the board (the canvas's
// lower-left corner on the board's origin, canvas up along +z, one canvas unit a hundredth of
// a cell). Their sizes come from the level when they are shown; here they get their parts,
// pictures and authored texts.

#include "game/environment_start_panel.h"
#include "game/environment_win_panel.h"

namespace Kestrel::Content {

inline constexpr const char* kTapToPlayText = "TAP TO PLAY";
inline constexpr const char* kPerfectText = "PERFECT!";
inline constexpr const char* kGetX3Text = "GET X3";
inline constexpr const char* kNoThanksText = "NO, THANKS";

EnvironmentStartPanel* BuildStartPanel();
EnvironmentWinPanel* BuildWinPanel();

}  // namespace Kestrel::Content
