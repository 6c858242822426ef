/*
 * Runs a level's life on the board through static functions over shared state: the environment,
 * the current level and the one component instance that routines run on. Init builds the
 * environment and the pools and comes first; a level then enters at once, behind the logo until
 * LoadObstaclesAndCars brings its objects in, or by a transition. Cars that arrive are reported to
 * MovableFinished, which ends the level when the last one is off the list. Replay and a change of
 * environment skin work on the level already held in currentLevel.
 */
#include "game/level_controller.h"

#include "board/movable_controller.h"
#include "board/tutorial_controller.h"
#include "board/ui_touch_handler.h"
#include "game/camera_controller.h"
#include "game/environment_controller.h"
#include "game/game_controller.h"
#include "game/level_objects_spawner.h"
#include "game/level_pool_handler.h"
#include "platform/core/engine.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/log.h"
#include "store/store_controller.h"
#include "tween/tween.h"

namespace Kestrel {

using gridlock::Ref;
using gridlock::Routine;

Ref<LevelController> LevelController::instance;
bool LevelController::isReplaying = false;
// Keeps its value after the routine has ended, so it tells that a replay is running only together
// with isReplaying.
gridlock::RoutineId LevelController::replayRoutine;
Ref<EnvironmentController> LevelController::environment;
std::shared_ptr<const Level> LevelController::currentLevel;

void LevelController::WipeStatics() {
    instance.reset();
    isReplaying = false;
    replayRoutine = {};
    environment.reset();
    currentLevel.reset();
}

// Until this has run, the static functions skip whatever needs the instance: linking the panels,
// starting routines, replaying.
void LevelController::onFirstFrame() {
    instance = this;
}

EnvironmentController* LevelController::Environment() {
    return environment.get();
}

// Only builds and returns the object, null on failure; storing it in `environment` is left to the
// caller, so ResetEnvironment can hold the old and the new one side by side.
EnvironmentController* LevelController::CreateEnvironment() {
    const gridlock::Template* skin =
        Store::StoreController::GetSelectedTemplate(Store::TabType::Environment);
    if (!skin) {
        gridlock::Log::error("[LevelController]: No environment skin is selected");
        return nullptr;
    }
    gridlock::SceneObject* object = skin->instantiate();
    EnvironmentController* created =
        object ? object->getComponentInChildren<EnvironmentController>() : nullptr;
    if (!created)
        gridlock::Log::error("[LevelController]: The environment \"" + skin->name() +
                             "\" has no EnvironmentController");
    return created;
}

void LevelController::Init() {
    environment = CreateEnvironment();
    if (environment && instance)
        environment->LinkPanels(instance->winPanel.get(), instance->startPanel.get());
    LevelPoolHandler::InitPools();
}

// Leaves the board without cars and obstacles. The level is kept in currentLevel for
// LoadObstaclesAndCars, which takes no level of its own.
void LevelController::InitLevelWithLogo(std::shared_ptr<const Level> level) {
    if (!level) return;
    currentLevel = std::move(level);
    if (environment) environment->Init(*currentLevel, true);
    LevelPoolHandler::ReturnEverythingToPool();
}

void LevelController::InitLevel(std::shared_ptr<const Level> level) {
    if (!level) return;
    currentLevel = std::move(level);
    if (environment) environment->Init(*currentLevel, false);
    // Must come before the spawns: afterwards it would take the new level's objects back as well.
    LevelPoolHandler::ReturnEverythingToPool();
    LevelObjectsSpawner::SpawnObstacles(true);
    LevelObjectsSpawner::SpawnCars(true);
    TutorialController::Init(*currentLevel);
}

void LevelController::LoadObstaclesAndCars() {
    UITouchHandler::SetEnabled(false);
    if (environment) environment->FirstTap();
    if (instance) {
        instance->startRoutine(LevelObjectsSpawner::SpawnBounceCars());
        instance->startRoutine(LevelObjectsSpawner::SpawnBounceObstacles());
    }
    Tween::DelayedCall(1.f, [] {
        UITouchHandler::SetEnabled(true);
        // Reads currentLevel when the second is over, not when the call was made, so the tutorial
        // belongs to the level held then; the test covers state wiped in the meantime.
        if (currentLevel) TutorialController::Init(*currentLevel);
    });
}

void LevelController::InitLevelWithTransition(std::shared_ptr<const Level> level) {
    if (!level) return;
    UITouchHandler::SetEnabled(false);
    currentLevel = std::move(level);
    if (environment && environment->EnvironmentWinPanel())
        environment->EnvironmentWinPanel()->HideWinCanvas();
    if (environment) environment->NewLevelTransition(*currentLevel);
    if (instance) {
        instance->startRoutine(LevelObjectsSpawner::SpawnBounceCars());
        instance->startRoutine(LevelObjectsSpawner::SpawnBounceObstacles());
    }
    GameController::GameUI().SetSkipButtonVisibility(true);
    CameraController::ChangeAngleToGamePosition(*currentLevel);
    Tween::DelayedCall(1.f, [] {
        UITouchHandler::SetEnabled(true);
        if (currentLevel) TutorialController::Init(*currentLevel);
    });
}

void LevelController::MovableFinished(MovableController* movable) {
    // A replay takes every car back, the one still driving off included: its arrival neither
    // leaves the board's list nor wins the level (that would leave the car behind, active
    // outside the list, on the next level). A level already won (a skip granted while this car
    // drove off) is not won again: its cars are being taken away.
    if (isReplaying || GameController::WinStage) return;
    LevelObjectsSpawner::RemoveCar(movable);
    if (!LevelObjectsSpawner::IsMovablesEmpty()) return;
    GameController::FinishLevel();
    FinishLevel();
}

// Two per car, kept within 14 to 25; outside the middle range the parity of the level id picks
// between two values. 5 cars on level 3 give 10, so 14 + 1 = 15; 8 cars give 16 as it is; 13 cars
// on level 8 give 26, so 24 + 0 = 24.
int LevelController::RewardFor(const Level& level, int currentLevelId) {
    const int n = static_cast<int>(level.movableObjects.size());
    int r = 2 * n;
    if (r < 15)
        r = 14 + currentLevelId % 2;
    else if (r > 25)
        r = 24 + currentLevelId % 2;
    return r;
}

void LevelController::FinishLevel() {
    UITouchHandler::SetEnabled(false);
    if (instance) instance->startRoutine(LevelObjectsSpawner::HideBounceObstacles());
    if (environment) environment->BlendToClear();
    if (!currentLevel) return;
    const int reward = RewardFor(*currentLevel, GameController::CurrentLevelId());
    if (environment) environment->ShowWinPanel(*currentLevel, reward);
    GameController::GameUI().SetReplayButtonVisibility(false);
    GameController::GameUI().SetSkipButtonVisibility(false);
    CameraController::ChangeAngleToMenuPosition(*currentLevel);
}

void LevelController::ReplayLevel() {
    if (!instance) return;
    if (replayRoutine && isReplaying) {
        instance->stopRoutine(replayRoutine);
        // The stopped routine never reaches its own last line, so the flag is cleared here.
        isReplaying = false;
    }
    replayRoutine = instance->startRoutine(ReplayLevelRoutine());
}

Routine LevelController::ReplayLevelRoutine() {
    // The flag spans both waits, so a car arriving while the others are hidden or brought back is
    // ignored by MovableFinished. Obstacles stay as they are.
    isReplaying = true;
    co_await LevelObjectsSpawner::HideBounceCars();
    co_await LevelObjectsSpawner::SpawnBounceCars();
    isReplaying = false;
}

void LevelController::DestroyLevel() {
    LevelPoolHandler::ReturnEverythingToPool();
    LevelObjectsSpawner::DisableMovables();
}

glm::vec3 LevelController::GetFinishPosition(const gridlock::SceneObject* road) {
    return environment ? environment->GetFinishPosition(road) : glm::vec3(0.f);
}

// True when another finishing car on the same road is near and not clearly ahead. A car that is
// itself waiting does not count, so once one of two close cars waits, it no longer holds against
// the other.
bool LevelController::IsOtherFinishingMovableClose(const MovableController* current) {
    if (!current || !current->Road()) return false;
    const glm::vec3 finish = GetFinishPosition(current->Road());
    const int currentLength = current->Data() ? current->Data()->MovableObject()->Size().y : 0;
    for (const auto& ref : LevelObjectsSpawner::movables) {
        const MovableController* c = ref.get();
        if (!c || c == current) continue;
        if (!c->IsFinishing() || c->IsWaitingForOtherCarToPass()) continue;
        if (c->Road() != current->Road()) continue;
        const int length = c->Data() ? c->Data()->MovableObject()->Size().y : 0;
        // Skips a car that is ahead by more than its own length. With length 4 and 20 left to the
        // finish, it counts against a car with 24 left but not against one with 25.
        if (glm::distance(current->Position(), finish) >
            glm::distance(c->Position(), finish) + static_cast<float>(length))
            continue;
        // The halving is in whole numbers: lengths 2 and 3 give 2 + 10, so a distance of 12 is
        // already far enough.
        if (glm::distance(c->Position(), current->Position()) >=
            static_cast<float>((length + currentLength) / 2 + 10))
            continue;
        return true;
    }
    return false;
}

void LevelController::ResetEnvironment() {
    Ref<EnvironmentController> old = environment;
    EnvironmentController* created = CreateEnvironment();
    // The old environment stays in place when the new one cannot be built.
    if (!created) return;
    if (instance) created->LinkPanels(instance->winPanel.get(), instance->startPanel.get());
    // In the win and start stages the new environment takes over from the old one, which therefore
    // has to live until this is done.
    if ((GameController::WinStage || GameController::StartStage) && old)
        created->Init(*old);
    else if (currentLevel)
        created->Init(*currentLevel, false);
    // The component may sit on a child, so the whole object tree is destroyed from its root.
    if (old) gridlock::destroy(&old->transform().root()->object());
    environment = created;
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { LevelController::WipeStatics(); });
}  // namespace

}  // namespace Kestrel
