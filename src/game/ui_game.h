#pragma once
// The in-game HUD page: the level number, the replay, skip and shop buttons, the three
// level-navigation buttons (which the scene shows only when the "debug.levelNavigation"
// setting is on) and a full-screen black picture for fades. The scene connects the buttons to
// these operations; the game flow reaches the page through the GameHud calls.

#include <functional>

#include "framework/ui/ui_page.h"
#include "game/game_hud.h"
#include "platform/ui/ui.h"

namespace Kestrel {

class UIGame final : public UIPage, public GameHud {
  public:
    static constexpr const char* LEVEL_NAVIGATION_SETTING = "debug.levelNavigation";

    gridlock::Ref<gridlock::Image> blackFadePanel;
    gridlock::Ref<gridlock::Canvas> blackFadeCanvas;
    gridlock::Ref<gridlock::Button> replayButton;
    gridlock::Ref<gridlock::Button> skipButton;
    gridlock::Ref<gridlock::Text> levelText;

    void ReplayButton();
    void SkipButton();
    void ShopButton();
    void FirstLevelButton();
    void PreviousLevel();
    void NextLevelButton();

    void SetLevelText(int level) override;
    void SetReplayButtonVisibility(bool isShown) override;
    void SetSkipButtonVisibility(bool isShown) override;
    std::string LevelText() const override;
    bool ReplayButtonShown() const override { return replayShown; }
    bool SkipButtonShown() const override { return skipShown; }

    void BlackFadeOut();
    void DoHidden(std::function<void()> action);

    void Initialise() override {}
    void PlayShowAnimation() override;
    void PlayHideAnimation() override;

  private:
    bool replayShown = false;
    bool skipShown = false;
};

}  // namespace Kestrel
