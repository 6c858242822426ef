#include "framework/startup/loading_graphics.h"

#include "framework/startup/game_loading.h"
#include "framework/startup/initialiser.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "tween/tween_kinds_ui.h"

namespace Kestrel {

void LoadingGraphics::onCreated() {
    gridlock::Engine::current().keepAcrossLoads(object());
    if (gridlock::Text* text = loadingText.get()) text->setText(kLoadingText);
}

void LoadingGraphics::onEnabled() {
    loadingListener_ = GameLoading::AddOnLoading(
        [this](float state, const std::string& message) { OnLoading(state, message); });
    finishedListener_ = GameLoading::AddOnLoadingFinished([this] { OnLoadingFinished(); });
}

void LoadingGraphics::onDisabled() {
    GameLoading::RemoveOnLoading(loadingListener_);
    GameLoading::RemoveOnLoadingFinished(finishedListener_);
    loadingListener_ = finishedListener_ = 0;
}

float LoadingGraphics::WaitProgress() {
    const float load = GameLoading::LoadFraction();
    if (load >= 1.f) return 1.f;
    const float wait = Initialiser::GameSceneWaitSeconds();
    const float waitShare = wait / (wait + GameLoading::MINIMUM_LOADING_TIME);
    return waitShare * Initialiser::GameSceneWaitFraction() + (1.f - waitShare) * load;
}

void LoadingGraphics::onFrame() {
    if (gridlock::Image* progress = progressImage.get()) progress->setFillAmount(WaitProgress());
}

void LoadingGraphics::OnLoading(float, const std::string& message) {
    if (gridlock::Text* text = loadingText.get()) text->setText(message);
}

void LoadingGraphics::OnLoadingFinished() {
    // The screen goes once the background has faded; the object is held by a checked handle
    // in case something else removed it meanwhile.
    gridlock::Ref<gridlock::SceneObject> screen(&object());
    auto destroyScreen = [screen] {
        if (gridlock::SceneObject* o = screen.get()) gridlock::destroy(o);
    };
    // The game shows through from now on: a tap on it while the screen fades is the
    // player's first tap on the game, not lost on the screen going away.
    if (gridlock::Text* text = loadingText.get()) {
        text->setRaycastTarget(false);
        TweenExtensions::DOFade(*text, 0.f, FADE_DURATION, 0.f, true);
    }
    if (gridlock::Image* background = backgroundImage.get()) {
        background->setRaycastTarget(false);
        TweenExtensions::DOFade(*background, 0.f, FADE_DURATION, 0.f, true)
            ->OnComplete(destroyScreen);
    } else {
        destroyScreen();
    }
}

}  // namespace Kestrel
