#pragma once
// The kinds of settings button: the sound and vibration toggles, which show their state by
// picture and change the preference through AudioController, and the link button, which
// opens an address with the system's opener.

#include <memory>
#include <string>

#include "framework/settings_panel/settings_button_base.h"
#include "platform/render/texture.h"
#include "platform/ui/image.h"

namespace Kestrel {

// What the two toggles share: the picture of their state, read once when first shown.
class SettingsToggleButton : public SettingsButtonBase {
  public:
    bool IsActive() override { return true; }
    void OnClick() override;

    gridlock::Ref<gridlock::Image> imageRef;
    std::shared_ptr<gridlock::Texture> activeSprite;
    std::shared_ptr<gridlock::Texture> disableSprite;
    bool isActive = true;

  protected:
    void onFirstFrame() override;
    virtual bool ReadState() = 0;
    virtual void WriteState(bool on) = 0;

  private:
    void ShowState();
};

class SettingsSoundToggleButton final : public SettingsToggleButton {
  protected:
    // Sound counts as on for any volume but 0; the toggle itself only sets 0 or 1.
    bool ReadState() override;
    void WriteState(bool on) override;
};

class SettingsVibrationToggleButton final : public SettingsToggleButton {
  protected:
    bool ReadState() override;
    void WriteState(bool on) override;
};

class SettingsLinkButton final : public SettingsButtonBase {
  public:
    bool IsActive() override { return isActive; }
    void OnClick() override;

    bool isActive = true;
    std::string url;  // authored
};

}  // namespace Kestrel
