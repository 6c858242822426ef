/*
 * Gives a settings button its place, panel and rectangle, and plays the click that the buttons
 * share. RectTransform() has nothing to return until Init has run.
 */
#include "framework/settings_panel/settings_button_base.h"

#include "framework/audio/audio_controller.h"
#include "framework/settings_panel/settings_panel.h"
#include "platform/core/scene_object.h"

namespace Kestrel {

void SettingsButtonBase::Init(int buttonIndex, SettingsPanel* panel) {
    index = buttonIndex;
    settingsPanel = panel;
    rectTransform = object().getComponent<gridlock::RectNode>();
}

void PlaySettingsClickSound() {
    AudioController::PlaySound(AudioController::Sounds().buttonSound, 1.f, 1.f);
}

}  // namespace Kestrel
