#pragma once
// The interface layer of the game scene: the main screen-space canvas with the page registry
// on it, and the in-game HUD page with its buttons, level text, settings column and the black
// fade.

#include "framework/settings_panel/settings_panel_asset.h"
#include "framework/ui/ui_controller.h"

namespace Kestrel::Content {

UIController* BuildInterface(const SettingsPanelAsset& settingsPanel);

}  // namespace Kestrel::Content
