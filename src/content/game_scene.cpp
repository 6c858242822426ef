#include "content/game_scene.h"

#include "board/ui_touch_handler.h"
#include "content/hud_page.h"
#include "content/panels.h"
#include "content/store_page.h"
#include "framework/pools/pool_manager.h"
#include "game/camera_controller.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game/level_objects_spawner.h"
#include "game/physics_layers.h"
#include "platform/core/camera.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/directional_light.h"
#include "platform/render/render_settings.h"
#include "platform/ui/ui.h"
#include "store/store_controller.h"
#include "store/store_preview_3d.h"

namespace Kestrel::Content {

using gridlock::Color;
using gridlock::SceneObject;

namespace {

void BuildCamera() {
    SceneObject* object = SceneObject::create("Main Camera");
    object->setTag("MainCamera");
    object->transform().setEulerAngles({kCameraPitch, 0.f, 0.f});
    auto* camera = object->addComponent<gridlock::Camera>();
    camera->setFieldOfView(kCameraFieldOfView);
    camera->setClipPlanes(0.3f, 200.f);
    camera->setBackgroundColor(Color::hex(0x9fd8ef));
    // The store's live preview is drawn by its own camera only.
    camera->setCullingMask(~(1u << Store::StorePreview3D::PREVIEW_LAYER));
    object->addComponent<CameraController>();
}

void BuildLight() {
    SceneObject* sun = SceneObject::create("Directional Light");
    // From the upper left behind the camera, so shadows fall right and away from the player.
    sun->transform().setEulerAngles({50.f, 30.f, 0.f});
    auto* light = sun->addComponent<gridlock::DirectionalLight>();
    light->setColor(Color(1.f, 0.97f, 0.92f));
    light->setIntensity(0.75f);
    light->setShadowStrength(0.45f);
    gridlock::RenderSettings::setAmbientColor(Color(0.42f, 0.44f, 0.48f));
    gridlock::RenderSettings::setShadowDistance(40.f);
}

// A screen-wide invisible target that takes every touch for the board.
void BuildTouchSurface() {
    gridlock::Canvas* canvas =
        gridlock::Canvas::create("Touch Canvas", gridlock::CanvasMode::ScreenSpace);
    canvas->setSortOrder(-10);
    SceneObject* surface = SceneObject::create("Touch Surface", &canvas->transform());
    surface->addComponent<gridlock::RectNode>()->stretchToParent();
    surface->addComponent<gridlock::Image>(Color(0.f, 0.f, 0.f, 0.f));
    surface->addComponent<UITouchHandler>();
}

}  // namespace

gridlock::SceneRecipe GameSceneRecipe(GameContent content) {
    gridlock::SceneRecipe recipe;
    recipe.name = "Game";
    recipe.build = [content](gridlock::Scene&) {
        PhysicsLayers::Configure();
        BuildCamera();
        BuildLight();
        SceneObject::create("Pool Manager")->addComponent<PoolManager>();
        EnvironmentStartPanel* startPanel = BuildStartPanel();
        EnvironmentWinPanel* winPanel = BuildWinPanel();
        BuildTouchSurface();

        SceneObject* game = SceneObject::create("Game");
        auto* levels = game->addComponent<LevelController>();
        levels->startPanel = startPanel;
        levels->winPanel = winPanel;
        game->addComponent<LevelObjectsSpawner>();
        auto* currencies = game->addComponent<CurrenciesController>();
        currencies->currenciesDatabase = content.currenciesDatabase;
        auto* store = game->addComponent<Store::StoreController>();
        store->database = content.storeDatabase;
        auto* controller = game->addComponent<GameController>();
        controller->uiController = BuildInterface();
        BuildStorePage(*controller->uiController);
        controller->currenciesController = currencies;
        controller->levelDatabase = content.levelDatabase;
        controller->gameConfigurations = content.gameConfigurations;
        gridlock::Log::info("[Content]: Game scene built");
    };
    return recipe;
}

}  // namespace Kestrel::Content
