#include "board/tutorial_controller.h"

#include "game/level_objects_spawner.h"

namespace Kestrel {

bool TutorialController::active = false;

void TutorialController::Init(const Level&) {
    active = false;
    LevelObjectsSpawner::ResetInteractables();
}

bool TutorialController::Approve(glm::vec2) {
    return true;
}

void TutorialController::NextStep() {}

}  // namespace Kestrel
