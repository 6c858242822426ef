#pragma once
// The settings column of the HUD: a gear button under the level plate's left, and below it
// the sound and vibration toggles, the privacy link and the ad privacy
// button (the consent form, for the ad orchestrator), opened and closed by the gear with
// the authored animation (assets/settings/settings_panel.json).

#include <filesystem>
#include <string>

#include "framework/settings_panel/settings_panel.h"
#include "framework/settings_panel/settings_panel_asset.h"
#include "platform/core/transform.h"

namespace Kestrel::Content {

inline constexpr const char* kSettingsPanelFile = "settings/settings_panel.json";
// The setting that names what the link button opens.
inline constexpr const char* kPrivacyUrlSetting = "links.privacyUrl";

// Reads the authored column; fails with the file, the field and the reason.
gridlock::Result<SettingsPanelAsset> LoadSettingsPanel(const std::filesystem::path& assets);

// What the privacy setting names as a URL: a value with a scheme as it is, anything else a
// page inside the assets folder.
std::string PrivacyUrl();

SettingsPanel* BuildSettingsColumn(gridlock::Transform& page, const SettingsPanelAsset& asset);

}  // namespace Kestrel::Content
