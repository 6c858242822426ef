#pragma once
// The board's one door into the game flow. The car, the obstacles, the touch handler and the
// tutorial call the flow by name and the flow calls them; what the board needs of the game
// controller, the level controller, the environment, the camera and the board's car list is
// here, so that the board sees none of those controllers (and through them the store, the UI
// pages and ads). Each call forwards to the operation of the same name.

#include <glm/glm.hpp>

#include "game/game_hud.h"

namespace gridlock {
class Camera;
class SceneObject;
}  // namespace gridlock

namespace Kestrel {

class GameConfigurations;
class Level;
class MovableController;

namespace BoardLink {

// The game controller: the stages, the tuning and the HUD.
bool StartStage();
bool WinStage();
const GameConfigurations& GameConfigurations();
GameHud& GameUI();
// The first tap of the start stage.
void StartGame();
// The continue tap of the win stage: the environment credits the reward, then the next level
// comes with its transition.
void CollectCoinsAndGoToNextLevel();

// The level controller: the level on the board, the roads and the cars that reach their end.
const Level* CurrentLevel();
glm::vec3 GetFinishPosition(const gridlock::SceneObject* road);
bool IsOtherFinishingMovableClose(const MovableController* current);
void MovableFinished(MovableController* movable);

// The camera the board's touches are cast from and the tutorial maps its pointer with.
gridlock::Camera* MainCamera();

// The cars on the board (the tutorial's steps).
MovableController* GetCar(int index);
void SetInteractables(MovableController* interactableCar);
void ResetInteractables();

}  // namespace BoardLink

}  // namespace Kestrel
