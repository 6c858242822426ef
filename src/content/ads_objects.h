#pragma once
// The ad orchestrator's scene objects: the orchestrator itself, kept across scene loads with
// its canvases (the ad canvas banners move to, the click blocker, the offline popup with its
// "Try again" and "Quit" controls), and the privacy button that reopens the consent form,
// placed on the HUD page where the settings live.

#include "framework/settings_panel/settings_button_base.h"

class AdsManager;

namespace gridlock {
class Transform;
}

namespace Kestrel::Content {

inline constexpr const char* kTryAgainText = "Try again";
inline constexpr const char* kQuitText = "Quit";
inline constexpr const char* kAdPrivacyButtonName = "Ad Privacy Button";

// The settings column's button that reopens the consent form: its press is the ad
// orchestrator's (the orchestrator listens to its Button and decides when it may be pressed).
class SettingsAdPrivacyButton final : public SettingsButtonBase {
  public:
    bool IsActive() override { return true; }
    void OnClick() override {}
};

// `hudPage` holds the settings column with its ad privacy button (found by its name).
AdsManager* BuildAdsManager(gridlock::Transform& hudPage);

}  // namespace Kestrel::Content
