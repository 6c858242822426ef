#pragma once
// The authored settings column: where it stands, how far apart its buttons are, and its
// animation, one of the three kinds with its timings:
//     {"xPanelPosition": 115, "yPanelPosition": -330, "elementSpace": 170,
//      "animation": {"kind": "SettingsScaleAnimation", "initialDelay": 0,
//                    "elementDelay": 0.06, "elementMovementDuration": 0.3,
//                    "showEasing": "BackOut", "hideEasing": "BackIn"}}
// The kinds and their own fields: SettingsPositionAnimation (elementMovementDuration,
// offsetPosition), SettingsFadeAnimation (elementFadeDuration), SettingsScaleAnimation
// (elementMovementDuration). Easings are optional (BackOut, BackIn); every other field is
// required, and a field the kind does not have is an error.

#include <memory>
#include <string>
#include <string_view>

#include "framework/settings_panel/settings_animation.h"
#include "platform/io/result.h"

namespace Kestrel {

struct SettingsPanelAsset {
    std::shared_ptr<SettingsAnimation> animation;
    float xPanelPosition = 0.f;
    float yPanelPosition = 0.f;
    float elementSpace = 0.f;
};

// Fails with "<source>: <field>: <what is wrong>".
gridlock::Result<SettingsPanelAsset> ParseSettingsPanelAsset(std::string_view text,
                                                             const std::string& source);

}  // namespace Kestrel
