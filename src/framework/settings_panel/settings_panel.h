#pragma once
// The settings column: the buttons it lists (sound, vibration, a link...), laid out from the
// top down with no gap for a button that takes no part, opened and closed by the settings
// button with one of the authored animations. Presses of the settings button while the
// column is opening or closing are ignored. The frame (mainRect) is scaled in and out
// separately, by ShowPanel and HidePanel.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "framework/settings_panel/settings_animation.h"
#include "framework/settings_panel/settings_button_base.h"
#include "framework/ui/ui_scalable_object.h"
#include "platform/core/component.h"

namespace Kestrel {

class SettingsPanel final : public gridlock::Component {
  public:
    // Forgets the class-wide state, as at process start. Every engine does it when it is
    // destroyed (platform/core/engine_lifetime.h); tests may call it between phases.
    static void WipeStatics();
    // Authored; set before the component is created.
    std::shared_ptr<SettingsAnimation> settingsAnimation;
    UIScalableObject mainRect;
    float xPanelPosition = 0.f;
    float yPanelPosition = 0.f;
    float elementSpace = 0.f;
    std::vector<SettingsButtonInfo> settingsButtonsInfo;

    void InitAnimation();
    void InitPositions();
    // Bound to the settings button.
    void SettingsButton();
    void Show();
    void Hide(bool immediately);

    static void ShowPanel(bool immediately);
    static void HidePanel(bool immediately);
    static void OnSettingButtonsHidden(bool immediately);

    const std::vector<SettingsButtonInfo>& SettingsButtonsInfo() const {
        return settingsButtonsInfo;
    }
    bool IsActiveSettingsButton() const { return isActiveSettingsButton; }
    bool IsAnimationActive() const { return isAnimationActive; }
    const std::vector<glm::vec2>& ButtonPositions() const { return buttonPositions; }
    static SettingsPanel* Instance() { return instance.get(); }
    static bool IsPanelActive() { return isPanelActive; }
    static UIScalableObject* MainRect();

  protected:
    void onCreated() override;

  private:
    bool isActiveSettingsButton = false;
    bool isAnimationActive = false;
    std::vector<glm::vec2> buttonPositions;

    static gridlock::Ref<SettingsPanel> instance;
    static bool isPanelActive;
};

}  // namespace Kestrel
