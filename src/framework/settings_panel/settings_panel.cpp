/*
 * Runs two things that open and close separately: the column of settings buttons and the frame
 * around it. onCreated switches the button objects off, then hands the panel to its animation and
 * places the buttons. SettingsButton toggles the column through Show and Hide, whose routines keep
 * isAnimationActive set until their callback clears it. The static calls reach the frame through
 * instance, and HidePanel closes the column together with the frame.
 */
#include "framework/settings_panel/settings_panel.h"

#include "platform/core/engine_lifetime.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace Kestrel {

gridlock::Ref<SettingsPanel> SettingsPanel::instance;
bool SettingsPanel::isPanelActive = false;

void SettingsPanel::onCreated() {
    instance = this;
    isPanelActive = false;  // the frame of this panel has not been opened yet
    for (const SettingsButtonInfo& info : settingsButtonsInfo)
        if (SettingsButtonBase* button = info.SettingsButton()) button->object().setActive(false);
    InitAnimation();
    InitPositions();
}

void SettingsPanel::InitAnimation() {
    if (settingsAnimation) settingsAnimation->Init(this);
}

void SettingsPanel::InitPositions() {
    // Slots match settingsButtonsInfo by index, so a missing or inactive button keeps its slot at
    // (0, 0).
    buttonPositions.assign(settingsButtonsInfo.size(), glm::vec2(0.f));
    float y = yPanelPosition;
    for (std::size_t i = 0; i < settingsButtonsInfo.size(); ++i) {
        SettingsButtonBase* button = settingsButtonsInfo[i].SettingsButton();
        if (!button) {
            gridlock::Log::info("[Settings Panel]: Button reference is missing!");
            continue;
        }
        button->Init(static_cast<int>(i), this);
        if (!button->IsActive()) continue;
        const glm::vec2 position(xPanelPosition, y);
        if (gridlock::RectNode* node = button->RectTransform()) node->setAnchoredPosition(position);
        buttonPositions[i] = position;
        // Reached only for a placed button, so a skipped one uses up no space. With yPanelPosition
        // -330 and elementSpace 170, three entries whose second is inactive stand at -330 and
        // -500.
        y -= elementSpace;
    }
}

void SettingsPanel::SettingsButton() {
    if (isAnimationActive) return;
    if (!isActiveSettingsButton) {
        Show();
        isActiveSettingsButton = true;
    } else {
        Hide(false);
        isActiveSettingsButton = false;
    }
    PlaySettingsClickSound();
}

void SettingsPanel::Show() {
    if (!settingsAnimation) return;
    isAnimationActive = true;
    // The callback tests this handle before it writes, because the animation may end after the
    // panel is gone.
    gridlock::Ref<SettingsPanel> self(this);
    startRoutine(settingsAnimation->Show([self] {
        if (self) self->isAnimationActive = false;
    }));
}

void SettingsPanel::Hide(bool immediately) {
    if (immediately) {
        for (std::size_t i = settingsButtonsInfo.size(); i-- > 0;)
            if (SettingsButtonBase* button = settingsButtonsInfo[i].SettingsButton())
                button->object().setActive(false);
    } else if (settingsAnimation) {
        isAnimationActive = true;
        gridlock::Ref<SettingsPanel> self(this);
        startRoutine(settingsAnimation->Hide([self] {
            if (self) self->isAnimationActive = false;
        }));
    }
    // HidePanel gets here without passing through SettingsButton, so the flag is cleared here too;
    // otherwise the next press would close a column that is already closed.
    isActiveSettingsButton = false;
}

UIScalableObject* SettingsPanel::MainRect() {
    return instance ? &instance->mainRect : nullptr;
}

void SettingsPanel::ShowPanel(bool immediately) {
    if (isPanelActive) return;
    isPanelActive = true;
    if (UIScalableObject* frame = MainRect()) frame->Show(immediately, 1.1f, 0.5f, {});
}

void SettingsPanel::HidePanel(bool immediately) {
    if (!isPanelActive) return;
    isPanelActive = false;
    if (instance) instance->Hide(immediately);
    OnSettingButtonsHidden(immediately);
}

void SettingsPanel::OnSettingButtonsHidden(bool immediately) {
    if (UIScalableObject* frame = MainRect()) frame->Hide(immediately, 1.1f, 0.5f, {});
}

void SettingsPanel::WipeStatics() {
    instance.reset();
    isPanelActive = false;
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { SettingsPanel::WipeStatics(); });
}  // namespace

}  // namespace Kestrel
