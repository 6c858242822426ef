/*
 * Follows one touch from press to release. A press first serves the win and start stages, then may
 * grab a car by raycast; a drag past the threshold spends that grab on one move; a release drops
 * the grab and taps a prop under the finger. `isMouseDown` marks a live grab and `dragData` holds
 * its car and press position. During a tutorial, a drag must also pass
 * TutorialController::Approve, and an accepted one advances the step.
 */
#include "board/ui_touch_handler.h"

#include "board/environment_prop.h"
#include "board/movable_controller.h"
#include "board/tutorial_controller.h"
#include "game/board_link.h"
#include "game/physics_layers.h"
#include "platform/core/engine_lifetime.h"
#include "platform/physics/physics.h"
#include "platform/ui/event_system.h"

namespace Kestrel {

bool UITouchHandler::enabled = false;
bool UITouchHandler::CanReplay = false;

void UITouchHandler::onCreated() {
    enabled = false;
    CanReplay = false;
}

void UITouchHandler::onPointerDown(const gridlock::PointerEvent& event) {
    if (!enabled) return;
    gridlock::PhysicsWorld* world = gridlock::PhysicsWorld::current();
    gridlock::Camera* camera = BoardLink::MainCamera();
    if (!world || !camera) return;

    if (BoardLink::WinStage()) {
        auto hit = world->raycast(*camera, event.position,
                                  gridlock::layerBit(PhysicsLayers::WORLD_SPACE_BUTTONS),
                                  gridlock::PhysicsWorld::kUnlimited);
        // A press on a 3D button is handed to the event system and ends here, so it does not also
        // collect the coins and leave the level.
        if (hit && hit->object && hit->object->compareTag(PhysicsLayers::WORLD_SPACE_BUTTON_TAG)) {
            if (gridlock::EventSystem* events = gridlock::EventSystem::current())
                events->submit(*hit->object);
            return;
        }
        BoardLink::CollectCoinsAndGoToNextLevel();
    }
    // There is no return here, so the press that starts the level can grab a car as well.
    if (BoardLink::StartStage()) BoardLink::StartGame();

    auto hit = world->raycast(*camera, event.position, gridlock::layerBit(PhysicsLayers::CARS),
                              CARS_RAY_LENGTH);
    if (!hit || !hit->object) return;
    MovableController* car = hit->object->getComponentInParent<MovableController>();
    // This is where a tutorial's limit to one car takes hold: a press on another car starts no
    // grab, and its drags are ignored.
    if (!car || !car->IsInteractable()) return;
    isMouseDown = true;
    dragData.Movable = car;
    dragData.PressPosition = event.position;
}

void UITouchHandler::onPointerDrag(const gridlock::PointerEvent& event) {
    if (!isMouseDown) return;
    // Press minus current, the sign that Approve expects. The length must exceed 50: a delta of
    // (30, 40) measures exactly 50 and is still ignored, while (36, 48) measures 60 and counts.
    const glm::vec2 delta = dragData.PressPosition - event.position;
    if (glm::length(delta) <= SWIPE_THRESHOLD) return;
    MovableController* car = dragData.Movable.get();
    if (!TutorialController::Active()) {
        if (car) car->TryMove(delta);
        CanReplay = true;
        BoardLink::GameUI().SetReplayButtonVisibility(true);
        // Clearing the flag limits each press to one move, however far the finger travels on.
        isMouseDown = false;
        return;
    }
    // A refused swipe keeps the grab, so the player can bend the same drag into the asked
    // direction without lifting the finger.
    if (!TutorialController::Approve(delta)) return;
    if (car) car->TryMove(delta);
    isMouseDown = false;
    TutorialController::NextStep();
}

void UITouchHandler::onPointerUp(const gridlock::PointerEvent& event) {
    // Cleared before the early returns below, so a grab cannot survive its release.
    isMouseDown = false;
    gridlock::PhysicsWorld* world = gridlock::PhysicsWorld::current();
    gridlock::Camera* camera = BoardLink::MainCamera();
    if (!world || !camera) return;
    auto hit = world->raycast(*camera, event.position, gridlock::layerBit(PhysicsLayers::PROPS),
                              PROPS_RAY_LENGTH);
    if (!hit || !hit->object) return;
    // The prop's collider may sit on a part of it.
    if (auto* prop = hit->object->getComponentInParent<EnvironmentProp>()) prop->Tap();
}

void UITouchHandler::WipeStatics() {
    enabled = false;
    CanReplay = false;
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { UITouchHandler::WipeStatics(); });
}  // namespace

}  // namespace Kestrel
