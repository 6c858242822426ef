/*
 * Keeps a toggle's flag, picture and stored preference in step. The first frame reads the
 * preference into the flag; a press flips the flag, redraws, then writes it through
 * AudioController. The link button keeps no such state and just opens its address.
 */
#include "framework/settings_panel/settings_buttons.h"

#include "framework/audio/audio_controller.h"
#include "platform/device/device.h"

namespace Kestrel {

void SettingsToggleButton::onFirstFrame() {
    isActive = ReadState();
    ShowState();
}

void SettingsToggleButton::OnClick() {
    isActive = !isActive;
    ShowState();
    // The preference changes before the click plays: turning the sound off is silent.
    WriteState(isActive);
    PlaySettingsClickSound();
}

void SettingsToggleButton::ShowState() {
    if (imageRef) imageRef->setTexture(isActive ? activeSprite : disableSprite);
}

bool SettingsSoundToggleButton::ReadState() {
    return AudioController::GetVolume() != 0.f;
}

void SettingsSoundToggleButton::WriteState(bool on) {
    // The earlier level is not remembered: from 0.4, two presses give 0 and then 1.
    AudioController::SetVolume(on ? 1.f : 0.f);
}

bool SettingsVibrationToggleButton::ReadState() {
    return AudioController::IsVibrationEnabled();
}

void SettingsVibrationToggleButton::WriteState(bool on) {
    AudioController::SetVibrationState(on);
}

void SettingsLinkButton::OnClick() {
    gridlock::Device::openUrl(url);
    PlaySettingsClickSound();
}

}  // namespace Kestrel
