// PLACEHOLDER game scene, until the game's own scene recipe lands in this folder (delete this
// file then): a camera over an empty sky, and the ready report on its first frame, so that
// start-up and loading run end to end.

#include "content/game_scene.h"
#include "framework/startup/game_loading.h"
#include "platform/core/camera.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace Kestrel::Content {

namespace {

class PlaceholderGameReady final : public gridlock::Component {
  protected:
    void onFirstFrame() override {
        gridlock::Log::info("[Content]: Game scene placeholder is ready");
        GameLoading::MarkAsReadyToHide();
    }
};

}  // namespace

gridlock::SceneRecipe GameSceneRecipe() {
    gridlock::SceneRecipe recipe;
    recipe.name = "Game";
    recipe.build = [](gridlock::Scene&) {
        gridlock::SceneObject* camera = gridlock::SceneObject::create("Main Camera");
        camera->setTag("MainCamera");
        camera->transform().setPosition({0.f, 10.f, -8.f});
        camera->transform().setEulerAngles({50.f, 0.f, 0.f});
        camera->addComponent<gridlock::Camera>()->setBackgroundColor(
            gridlock::Color::hex(0xbfe3f5));
        camera->addComponent<PlaceholderGameReady>();
        gridlock::Log::info("[Content]: Game scene built");
    };
    return recipe;
}

}  // namespace Kestrel::Content
