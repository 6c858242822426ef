#pragma once
// How the settings column opens and closes: one of three interchangeable authored kinds that
// slide the buttons in from the side, fade them in, or scale them up, one after another. Show
// and Hide return a routine that the panel runs; it calls back when the last button's tween
// has completed.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "framework/settings_panel/settings_button_base.h"
#include "platform/core/routine.h"
#include "platform/ui/transparency_group.h"
#include "tween/ease.h"
#include "tween/tween_types.h"

namespace Kestrel {

using AnimationCallback = std::function<void()>;

class SettingsAnimation {
  public:
    virtual ~SettingsAnimation() = default;

    // Keeps the panel and its button list, then adds what the kind needs on the buttons.
    void Init(SettingsPanel* panel);

    virtual void AddExtraComponents() {}
    virtual gridlock::Routine Show(AnimationCallback callback) = 0;
    virtual gridlock::Routine Hide(AnimationCallback callback) = 0;

    // Authored, in seconds of game time.
    float initialDelay = 0.f;
    float elementDelay = 0.1f;
    Ease::Type showEasing = Ease::Type::BackOut;
    Ease::Type hideEasing = Ease::Type::BackIn;

    gridlock::Ref<SettingsPanel> settingsPanel;
    std::vector<SettingsButtonInfo> settingsButtonsInfo;

  protected:
    // What every kind does for one button: starts its tween (the first for show, in list
    // order; for hide from the last entry), given the button, its resting position and the
    // object to deactivate when a hide tween completes.
    using StartTween = std::function<TweenCasePtr(SettingsButtonBase&, glm::vec2 restingPosition,
                                                  std::size_t entry)>;
    gridlock::Routine Run(bool showing, StartTween start, AnimationCallback callback);
    glm::vec2 RestingPosition(std::size_t entry) const;
};

class SettingsPositionAnimation final : public SettingsAnimation {
  public:
    gridlock::Routine Show(AnimationCallback callback) override;
    gridlock::Routine Hide(AnimationCallback callback) override;

    float elementMovementDuration = 0.3f;
    float offsetPosition = 300.f;  // horizontal offset of the closed position
};

class SettingsFadeAnimation final : public SettingsAnimation {
  public:
    void AddExtraComponents() override;
    gridlock::Routine Show(AnimationCallback callback) override;
    gridlock::Routine Hide(AnimationCallback callback) override;

    float elementFadeDuration = 0.3f;
    std::vector<gridlock::Ref<gridlock::TransparencyGroup>> canvasGroups;
};

class SettingsScaleAnimation final : public SettingsAnimation {
  public:
    gridlock::Routine Show(AnimationCallback callback) override;
    gridlock::Routine Hide(AnimationCallback callback) override;

    float elementMovementDuration = 0.3f;
};

}  // namespace Kestrel
