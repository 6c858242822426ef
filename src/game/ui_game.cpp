/*
 * Handles the HUD's button presses and the calls that change what it shows. Presses are passed on
 * to the game flow, the ads or the store, while visibility changes slide buttons in and out and
 * record the wanted state. The fades run after the call returns, so their callbacks hold Refs to
 * the panel and canvas instead of the page.
 */
#include "game/ui_game.h"

#include "ads/ads_manager.h"
#include "board/ui_touch_handler.h"
#include "framework/ui/ui_controller.h"
#include "game/game_audio_controller.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "platform/core/scene_object.h"
#include "store/store_controller.h"
#include "tween/tween_kinds_ui.h"

namespace Kestrel {

using gridlock::Ref;

namespace {

void Slide(const Ref<gridlock::Button>& button, glm::vec2 to) {
    if (!button) return;
    if (auto* node = button->getComponent<gridlock::RectNode>())
        TweenExtensions::DOAnchoredPosition(*node, to, 0.5f)->SetEasing(Ease::Type::QuadOut);
}

}  // namespace

// Does nothing while replay is barred. The button slides away at once, so the game flow has to
// show it again.
void UIGame::ReplayButton() {
    if (!UITouchHandler::CanReplay) return;
    GameController::ReplayLevel();
    SetReplayButtonVisibility(false);
    GameAudioController::PlayButtonAudio();
}

void UIGame::SkipButton() {
    GameAudioController::PlayButtonAudio();
    // A reward that comes back after this page has gone (a new game scene) skips nothing.
    Ref<UIGame> self(this);
    // Without an ads manager the press only makes its sound; the level is skipped from the reward
    // callback alone.
    if (AdsManager* ads = AdsManager::Instance())
        ads->vantacallingreward([self] {
            if (self) GameController::SkipLevel();
        });
}

void UIGame::ShopButton() {
    GameAudioController::PlayButtonAudio();
    Store::StoreController::OpenStore();
}

void UIGame::FirstLevelButton() {
    if (!GameController::WinStage) GameController::FirstLevelDev();
}

void UIGame::PreviousLevel() {
    if (!GameController::WinStage) GameController::PrevLevelDev();
}

// Ignored during the win stage; otherwise the board is cleared before the next level is asked for.
void UIGame::NextLevelButton() {
    if (GameController::WinStage) return;
    LevelController::DestroyLevel();
    GameController::NextLevel(false);
}

void UIGame::SetLevelText(int level) {
    // Levels count from 0 but are shown from 1, so 0 reads "LEVEL 1".
    if (levelText) levelText->setText("LEVEL " + std::to_string(level + 1));
}

std::string UIGame::LevelText() const {
    return levelText ? levelText->text() : std::string();
}

void UIGame::SetReplayButtonVisibility(bool isShown) {
    // Recorded before the slide and even without a button, so ReplayButtonShown gives the
    // requested state, not the position on screen.
    replayShown = isShown;
    Slide(replayButton, {isShown ? 0.f : 200.f, 470.f});
}

void UIGame::SetSkipButtonVisibility(bool isShown) {
    skipShown = isShown;
    // Moves out to -200, the opposite side from the replay button's 200.
    Slide(skipButton, {isShown ? 0.f : -200.f, 470.f});
}

// Starts fully black at once and clears in 0.5 s; the canvas is then disabled.
void UIGame::BlackFadeOut() {
    if (!blackFadePanel || !blackFadeCanvas) return;
    blackFadeCanvas->setEnabled(true);
    blackFadePanel->setColor(gridlock::Color(0.f, 0.f, 0.f, 1.f));
    Ref<gridlock::Canvas> fadeCanvas = blackFadeCanvas;
    TweenExtensions::DOFade(*blackFadePanel, 0.f, 0.5f)->OnComplete([fadeCanvas] {
        if (fadeCanvas) fadeCanvas->setEnabled(false);
    });
}

// Runs `action` behind a black screen: 0.3 s to black, the action, then 0.3 s back. Without a
// panel or canvas the action runs immediately, so callers can count on it either way.
void UIGame::DoHidden(std::function<void()> action) {
    if (!blackFadePanel || !blackFadeCanvas) {
        if (action) action();
        return;
    }
    blackFadeCanvas->setEnabled(true);
    Ref<gridlock::Image> panel = blackFadePanel;
    Ref<gridlock::Canvas> fadeCanvas = blackFadeCanvas;
    TweenExtensions::DOFade(*blackFadePanel, 1.f, 0.3f)->OnComplete([panel, fadeCanvas, action] {
        if (action) action();
        // Tested after the action, which may itself have removed the page and its panel.
        if (!panel) return;
        TweenExtensions::DOFade(*panel, 0.f, 0.3f)->OnComplete([fadeCanvas] {
            if (fadeCanvas) fadeCanvas->setEnabled(false);
        });
    });
}

void UIGame::PlayShowAnimation() {
    UIController::OnPageOpened(this);
}

void UIGame::PlayHideAnimation() {
    UIController::OnPageClosed(this);
}

}  // namespace Kestrel
