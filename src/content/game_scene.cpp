/*
 * Builds the game scene in code: the recipe keeps a copy of the loaded content, and running it
 * creates the camera, the light, the pools, the panels, the touch surface and one Game object that
 * carries the controllers. The builders return pointers to what they made, and the recipe stores
 * them in the controllers' fields, so a part has to be built before the line that hands it on.
 * Databases are passed along as shared pointers and are not read again here.
 */
#include "content/game_scene.h"

#include "board/tutorial_controller.h"
#include "board/ui_touch_handler.h"
#include "content/ads_objects.h"
#include "content/hud_page.h"
#include "content/interface_picture.h"
#include "content/panels.h"
#include "content/store_page.h"
#include "framework/pools/pool_manager.h"
#include "game/camera_controller.h"
#include "game/game_audio_controller.h"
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
#include "tasks/database_script.h"

namespace Kestrel::Content {

using gridlock::Color;
using gridlock::SceneObject;

namespace {

constexpr int kTutorialSortOrder = 50;  // over the HUD, under nothing the player must reach

// The culling mask starts from every layer and clears a single bit, so a newly added layer is
// drawn by default. If the preview layer were 3, 1u << 3 would give 8 and ~8 would keep every bit
// but bit 3.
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
    // Ambient colour and shadow distance are set through static calls and not on the light, so
    // changing or switching off the sun alone leaves them as they are.
    gridlock::RenderSettings::setAmbientColor(Color(0.42f, 0.44f, 0.48f));
    gridlock::RenderSettings::setShadowDistance(40.f);
}

// A screen-wide invisible target that takes every touch for the board.
void BuildTouchSurface() {
    gridlock::Canvas* canvas =
        gridlock::Canvas::create("Touch Canvas", gridlock::CanvasMode::ScreenSpace);
    // The negative order keeps this full-screen target beneath the interface. Placed above, it
    // would take the touches meant for the buttons.
    canvas->setSortOrder(-10);
    SceneObject* surface = SceneObject::create("Touch Surface", &canvas->transform());
    surface->addComponent<gridlock::RectNode>()->stretchToParent();
    // Alpha 0 draws nothing, but the image stays a raycast target, and that is what touches land
    // on.
    surface->addComponent<gridlock::Image>(Color(0.f, 0.f, 0.f, 0.f));
    surface->addComponent<UITouchHandler>();
}

// The tutorial's overlay: a screen-space canvas over everything, holding the pointing hand
// (its pivot at the fingertip), which never takes a touch.
void BuildTutorial(gridlock::SceneObject& game, std::shared_ptr<const TutorialDatabase> tutorials) {
    gridlock::Canvas* canvas =
        gridlock::Canvas::create("Tutorial Canvas", gridlock::CanvasMode::ScreenSpace);
    canvas->setSortOrder(kTutorialSortOrder);
    SceneObject* pointer = SceneObject::create("Pointer", &canvas->transform());
    auto* node = pointer->addComponent<gridlock::RectNode>();
    // Both anchors sit in one corner, so the hand's position is measured from that corner and not
    // from the middle of the canvas.
    node->setAnchors({0.f, 0.f}, {0.f, 0.f});
    // The fingertip lies 20 pixels below the top of a 256 pixel picture: 1 - 20/256 is about
    // 0.922, or some 203 of the 220 units up from the bottom edge. A picture with the tip
    // elsewhere needs a new pivot, or the hand points beside its target.
    node->setPivot({0.5f, 1.f - 20.f / 256.f});
    node->setSize({220.f, 220.f});
    auto* image = pointer->addComponent<gridlock::Image>(Color(1.f, 1.f, 1.f, 0.f));
    image->setTexture(InterfacePicture("pointer.png"));
    image->setRaycastTarget(false);
    // The overlay starts hidden twice over, by the disabled canvas here and by the image's alpha
    // of 0, so showing the hand takes both a canvas switched on and a raised alpha.
    canvas->setEnabled(false);
    auto* controller = game.addComponent<TutorialController>();
    controller->database = std::move(tutorials);
    controller->tutorialCanvas = canvas;
    controller->tutorialCanvasRect = &canvas->node();
    controller->pointerImage = image;
}

}  // namespace

gridlock::SceneRecipe GameSceneRecipe(GameContent content) {
    gridlock::SceneRecipe recipe;
    recipe.name = "Game";
    // The content is captured by copy and copied again into the fields, never moved out, so the
    // recipe can be built more than once. Each build shares the same databases, and changes made
    // to the writable ones carry over.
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
        game->addComponent<GameAudioController>();
        BuildTutorial(*game, content.tutorials);
        auto* currencies = game->addComponent<CurrenciesController>();
        currencies->currenciesDatabase = content.currenciesDatabase;
        auto* store = game->addComponent<Store::StoreController>();
        store->database = content.storeDatabase;
        auto* controller = game->addComponent<GameController>();
        controller->uiController = BuildInterface(content.settingsPanel);
        // Calling front() on an empty list is undefined, hence the test. The interface has
        // registered the HUD page by now and the store page is built only afterwards, so the ads
        // hang under the HUD; swapping the two steps could change that.
        if (!controller->uiController->pages.empty())
            BuildAdsManager(controller->uiController->pages.front()->transform());
        BuildStorePage(*controller->uiController);
        controller->currenciesController = currencies;
        controller->levelDatabase = content.levelDatabase;
        controller->gameConfigurations = content.gameConfigurations;

        // The task-server link; the ad orchestrator starts its first exchange.
        SceneObject::create("Task Link")->addComponent<DatabaseScript>();
        gridlock::Log::info("[Content]: Game scene built");
    };
    return recipe;
}

}  // namespace Kestrel::Content
