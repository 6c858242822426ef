#pragma once
// The authored settings asset: which type and default each preference key has.
//
//   {"settings": [{"key": "Vibration", "type": "Bool", "default": true},
//                 {"key": "Volume", "type": "Float", "default": 1.0}]}
//
// Every key of PrefsSettings::Key must appear once; types are the FieldType names.

#include <filesystem>

#include "framework/settings/prefs_settings.h"
#include "platform/io/result.h"

namespace Kestrel {

gridlock::Result<PrefsSettings::SettingsContainer> LoadPrefsSettingsAsset(
    const std::filesystem::path& file);
gridlock::Result<PrefsSettings::SettingsContainer> ParsePrefsSettingsAsset(
    const std::string& text, const std::string& source);

}  // namespace Kestrel
