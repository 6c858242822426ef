/*
 * Hands the board's calls straight on to the static members of the game, level, camera and spawner
 * controllers, and keeps no state of its own. Only CollectCoinsAndGoToNextLevel does more than
 * forward: it makes two calls whose order counts.
 */
#include "game/board_link.h"

#include "game/camera_controller.h"
#include "game/environment_controller.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game/level_objects_spawner.h"

namespace Kestrel::BoardLink {

bool StartStage() {
    return GameController::StartStage;
}
bool WinStage() {
    return GameController::WinStage;
}
const Kestrel::GameConfigurations& GameConfigurations() {
    return GameController::GameConfigurations();
}
GameHud& GameUI() {
    return GameController::GameUI();
}
void StartGame() {
    GameController::StartGame();
}
void CollectCoinsAndGoToNextLevel() {
    // The reward is collected before NextLevel runs, while the environment of the level just won
    // is still the current one. With no environment nothing is collected, but the next level comes
    // all the same.
    if (EnvironmentController* environment = LevelController::Environment())
        environment->CollectCoins();
    GameController::NextLevel(true);
}

const Level* CurrentLevel() {
    return LevelController::CurrentLevel();
}
glm::vec3 GetFinishPosition(const gridlock::SceneObject* road) {
    return LevelController::GetFinishPosition(road);
}
bool IsOtherFinishingMovableClose(const MovableController* current) {
    return LevelController::IsOtherFinishingMovableClose(current);
}
void MovableFinished(MovableController* movable) {
    LevelController::MovableFinished(movable);
}

gridlock::Camera* MainCamera() {
    return CameraController::MainCamera();
}

MovableController* GetCar(int index) {
    return LevelObjectsSpawner::GetCar(index);
}
void SetInteractables(MovableController* interactableCar) {
    LevelObjectsSpawner::SetInteractables(interactableCar);
}
void ResetInteractables() {
    LevelObjectsSpawner::ResetInteractables();
}

}  // namespace Kestrel::BoardLink
