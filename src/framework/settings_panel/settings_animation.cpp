/*
 * Opens and closes the settings column by starting one tween per button, staggered in time. Run
 * holds the shared loop, and each kind passes it a function that prepares one button and returns
 * its tween. Init must come before Show or Hide, because it fills the button list that Run walks.
 * The routines and the functions they hold use this object through its pointer, so it has to
 * outlive a running animation.
 */
#include "framework/settings_panel/settings_animation.h"

#include "framework/settings_panel/settings_panel.h"
#include "platform/core/scene_object.h"
#include "tween/tween_case.h"
#include "tween/tween_extensions.h"
#include "tween/tween_kinds_ui.h"

namespace Kestrel {

namespace {

// Deactivates the button's object once the tween completes.
TweenCasePtr DeactivatingAtEnd(const TweenCasePtr& tween, SettingsButtonBase& button) {
    // The completion handler holds a handle instead of the button reference and tests it when it
    // fires, as the object may be gone by then.
    gridlock::Ref<gridlock::SceneObject> object(&button.object());
    if (tween)
        tween->OnComplete([object] {
            if (object) object->setActive(false);
        });
    return tween;
}

void PlaceAt(SettingsButtonBase& button, glm::vec2 position) {
    if (gridlock::RectNode* node = button.RectTransform()) node->setAnchoredPosition(position);
}

}  // namespace

void SettingsAnimation::Init(SettingsPanel* panel) {
    // The button list is copied, so later changes to the panel's list need another Init.
    // AddExtraComponents comes last because the fade kind sizes its own list by this one.
    settingsPanel = panel;
    settingsButtonsInfo = panel ? panel->SettingsButtonsInfo() : std::vector<SettingsButtonInfo>{};
    AddExtraComponents();
}

// Gives the origin when there is no panel or the panel has no position for the entry.
glm::vec2 SettingsAnimation::RestingPosition(std::size_t entry) const {
    if (!settingsPanel) return glm::vec2(0.f);
    const std::vector<glm::vec2>& positions = settingsPanel->ButtonPositions();
    return entry < positions.size() ? positions[entry] : glm::vec2(0.f);
}

// The arguments are taken by value so that they live in the routine across its waits, after Show
// or Hide has returned. With the default timings and three active buttons, slides start at about
// 0, 0.1 and 0.2 seconds, and the last ends near 0.5.
gridlock::Routine SettingsAnimation::Run(bool showing, StartTween start,
                                         AnimationCallback callback) {
    co_await gridlock::WaitSeconds(initialDelay);
    TweenCasePtr last;
    const std::size_t n = settingsButtonsInfo.size();
    for (std::size_t k = 0; k < n; ++k) {
        // Hiding walks backwards: with three entries the order is 2, 1, 0.
        const std::size_t i = showing ? k : n - 1 - k;
        SettingsButtonBase* button = settingsButtonsInfo[i].SettingsButton();
        // A skipped button costs no delay. The others keep their own entry number, which must
        // match the panel's positions and the fade kind's groups.
        if (!button || !button->IsActive()) continue;
        last = start(*button, RestingPosition(i), i);
        co_await gridlock::WaitSeconds(elementDelay);
    }
    // A tween killed with its button (the button destroyed) never completes: that ends the
    // wait too, so that the settings button is not held forever.
    if (last) {
        // `last` keeps the case alive; the condition holds a plain pointer (a shared one
        // captured in an awaited temporary is released twice by g++ 12).
        const TweenCase* tween = last.get();
        co_await gridlock::WaitUntil([tween] { return tween->isCompleted || tween->isKilling; });
    }
    // Also reached when no button took part, so the caller still hears back, after the initial
    // delay alone.
    if (callback) callback();
}

gridlock::Routine SettingsPositionAnimation::Show(AnimationCallback callback) {
    return Run(
        true,
        [this](SettingsButtonBase& button, glm::vec2 rest, std::size_t) {
            // Moved to the closed position before being activated, so it does not appear at rest
            // first. With the default offset of 300, a button resting at x = 20 starts at x = 320
            // and slides back.
            PlaceAt(button, rest + glm::vec2(offsetPosition, 0.f));
            button.object().setActive(true);
            gridlock::RectNode* node = button.RectTransform();
            if (!node) return TweenCasePtr();
            return TweenExtensions::DOAnchoredPosition(*node, rest, elementMovementDuration)
                ->SetEasing(showEasing);
        },
        std::move(callback));
}

gridlock::Routine SettingsPositionAnimation::Hide(AnimationCallback callback) {
    return Run(
        false,
        [this](SettingsButtonBase& button, glm::vec2 rest, std::size_t) {
            gridlock::RectNode* node = button.RectTransform();
            if (!node) return TweenCasePtr();
            // The object stays active while it slides out and is switched off only on completion.
            return DeactivatingAtEnd(
                TweenExtensions::DOAnchoredPosition(*node, rest + glm::vec2(offsetPosition, 0.f),
                                                    elementMovementDuration)
                    ->SetEasing(hideEasing),
                button);
        },
        std::move(callback));
}

void SettingsFadeAnimation::AddExtraComponents() {
    // One slot per entry, including entries without a button, so that an entry number indexes both
    // lists. The groups of an earlier Init are dropped.
    canvasGroups.assign(settingsButtonsInfo.size(), {});
    for (std::size_t i = 0; i < settingsButtonsInfo.size(); ++i) {
        SettingsButtonBase* button = settingsButtonsInfo[i].SettingsButton();
        if (!button) continue;
        // An existing group is reused, so a repeated Init does not add a second one to the same
        // object.
        auto* group = button->object().getComponent<gridlock::TransparencyGroup>();
        if (!group) group = button->object().addComponent<gridlock::TransparencyGroup>();
        group->setAlpha(0.f);
        canvasGroups[i] = group;
    }
}

gridlock::Routine SettingsFadeAnimation::Show(AnimationCallback callback) {
    return Run(
        true,
        [this](SettingsButtonBase& button, glm::vec2 rest, std::size_t entry) {
            // Fading does not move the button, so it is put at its resting place here.
            PlaceAt(button, rest);
            button.object().setActive(true);
            gridlock::TransparencyGroup* group =
                entry < canvasGroups.size() ? canvasGroups[entry].get() : nullptr;
            if (!group) return TweenCasePtr();
            // Each opening starts fully transparent, whatever alpha the group was left with.
            group->setAlpha(0.f);
            return TweenExtensions::DOFade(*group, 1.f, elementFadeDuration)->SetEasing(showEasing);
        },
        std::move(callback));
}

gridlock::Routine SettingsFadeAnimation::Hide(AnimationCallback callback) {
    return Run(
        false,
        [this](SettingsButtonBase& button, glm::vec2, std::size_t entry) {
            // The group found or added by AddExtraComponents; an entry without one gets no tween
            // and is not deactivated here.
            gridlock::TransparencyGroup* group =
                entry < canvasGroups.size() ? canvasGroups[entry].get() : nullptr;
            if (!group) return TweenCasePtr();
            return DeactivatingAtEnd(
                TweenExtensions::DOFade(*group, 0.f, elementFadeDuration)->SetEasing(hideEasing),
                button);
        },
        std::move(callback));
}

gridlock::Routine SettingsScaleAnimation::Show(AnimationCallback callback) {
    return Run(
        true,
        [this](SettingsButtonBase& button, glm::vec2 rest, std::size_t) {
            // Activation, placement and the zero scale happen in one call with no wait between
            // them, so the button is not drawn at its old size.
            button.object().setActive(true);
            PlaceAt(button, rest);
            button.transform().setLocalScale(glm::vec3(0.f));
            return TweenExtensions::DOScale(button.object(), 1.f, elementMovementDuration)
                ->SetEasing(showEasing);
        },
        std::move(callback));
}

gridlock::Routine SettingsScaleAnimation::Hide(AnimationCallback callback) {
    return Run(
        false,
        [this](SettingsButtonBase& button, glm::vec2, std::size_t) {
            // Works on the object's scale, so unlike the slide it needs no rectangle.
            return DeactivatingAtEnd(
                TweenExtensions::DOScale(button.object(), 0.f, elementMovementDuration)
                    ->SetEasing(hideEasing),
                button);
        },
        std::move(callback));
}

}  // namespace Kestrel
