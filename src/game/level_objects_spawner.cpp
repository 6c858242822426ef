/*
 * Builds the board from the current level by taking one pooled object per record, and animates its
 * arrival and departure. The plain spawn functions fill the static lists; the bounce routines then
 * walk those lists, starting one tween per element with a short pause between, so neighbouring
 * tweens overlap. Objects are held by Ref and tested again inside callbacks and after waits, since
 * they may be gone by then. The pools of LevelPoolHandler must exist before spawning, because a
 * record whose pool is not found is skipped.
 */
#include "game/level_objects_spawner.h"

#include <algorithm>

#include "board/movable_controller.h"
#include "board/obstacle_controller.h"
#include "game/game_audio_controller.h"
#include "game/level_controller.h"
#include "game/level_pool_handler.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/scene_object.h"
#include "tween/tween_extensions.h"

namespace Kestrel {

using gridlock::Ref;
using gridlock::Routine;
using gridlock::SceneObject;

std::vector<Ref<MovableController>> LevelObjectsSpawner::movables;
std::vector<Ref<ObstacleController>> LevelObjectsSpawner::obstacles;

namespace {

// Grows to half size in 0.15 s, then to full size in 0.35 s with an overshoot, 0.5 s in all. The
// object has to start at scale 0, which is what spawning with scaled = false leaves.
void PopIn(SceneObject& object) {
    Ref<SceneObject> ref(&object);
    TweenExtensions::DOScale(object, 0.5f, 0.15f)->OnComplete([ref] {
        if (ref) TweenExtensions::DOScale(*ref, 1.f, 0.35f)->SetEasing(Ease::Type::BackOut);
    });
}

// Shrinks the object away, deactivates it at its original scale, then runs `done`.
template <class Done>
void ShrinkAway(SceneObject& object, Done done) {
    // The two stages take 0.35 + 0.15 = 0.5 s, the time the hide routines add to their last wait.
    // If the object goes in between, `done` is not called.
    Ref<SceneObject> ref(&object);
    TweenExtensions::DOScale(object, 0.5f, 0.35f)
        ->SetEasing(Ease::Type::BackIn)
        ->OnComplete([ref, done] {
            if (!ref) return;
            TweenExtensions::DOScale(*ref, 0.f, 0.15f)->OnComplete([ref, done] {
                if (!ref) return;
                // Deactivated before the scale is restored, so the object does not flash up at
                // full size; the pool gets it back at scale 1.
                ref->setActive(false);
                ref->transform().setLocalScale(glm::vec3(1.f));
                done();
            });
        });
}

// Raises the pitch evenly over a bounce: with n = 4 the steps are 0.75, 0.875, 1.0 and 1.125, so
// 1.25 is not reached. The max keeps n = 0 from dividing by zero.
float Pitch(int i, int n) {
    return 0.75f + 0.5f * static_cast<float>(i) / static_cast<float>(std::max(n, 1));
}

}  // namespace

// The lists are static and outlast a component, so a new spawner drops whatever an earlier one
// left in them.
void LevelObjectsSpawner::onCreated() {
    movables.clear();
    obstacles.clear();
}

// Larger groups step faster, so the whole bounce stays short: 4 elements take 4 * 0.05 = 0.2 s, 9
// take 0.27 s and 20 take 0.32 s.
float LevelObjectsSpawner::StepInterval(int count) {
    if (count <= 4) return 0.05f;
    if (count <= 9) return 0.03f;
    return 0.016f;
}

MovableController* LevelObjectsSpawner::GetCar(int index) {
    if (index < 0 || index >= MovablesCount()) return nullptr;
    return movables[static_cast<std::size_t>(index)].get();
}

// Leaves just the given car interactable; passing null locks every car until ResetInteractables.
void LevelObjectsSpawner::SetInteractables(MovableController* interactableCar) {
    for (auto& car : movables)
        if (car) car->SetInteractable(car.get() == interactableCar);
}

void LevelObjectsSpawner::ResetInteractables() {
    for (auto& car : movables)
        if (car) car->SetInteractable(true);
}

// Clears the list but does not send earlier objects back to their pools; that is left to the
// caller. With scaled = false the objects start at scale 0, ready for PopIn.
void LevelObjectsSpawner::SpawnObstacles(bool scaled) {
    obstacles.clear();
    const std::shared_ptr<const Level>& level = LevelController::CurrentLevelHandle();
    if (!level) return;
    for (const ObstacleData& record : level->obstacles) {
        auto pool = LevelPoolHandler::GetObstaclePool(record.Obstacle());
        SceneObject* object = pool ? pool->GetPooledObject(true) : nullptr;
        ObstacleController* obstacle =
            object ? object->getComponent<ObstacleController>() : nullptr;
        // A skipped record leaves no gap, so the list can be shorter than the level's and its
        // indices can shift against it.
        if (!obstacle) continue;
        // This aliasing shared_ptr points at the record but shares ownership of the whole level,
        // so the record stays valid while the obstacle holds it, even after the current level
        // changes.
        obstacle->Init(std::shared_ptr<const ObstacleData>(level, &record));
        object->transform().setLocalScale(glm::vec3(scaled ? 1.f : 0.f));
        obstacles.emplace_back(obstacle);
    }
}

void LevelObjectsSpawner::SpawnCars(bool scaled) {
    movables.clear();
    const std::shared_ptr<const Level>& level = LevelController::CurrentLevelHandle();
    if (!level) return;
    for (const MovableObjectData& record : level->movableObjects) {
        auto pool = LevelPoolHandler::GetMovablePool(record.MovableObject());
        SceneObject* object = pool ? pool->GetPooledObject(true) : nullptr;
        MovableController* car = object ? object->getComponent<MovableController>() : nullptr;
        if (!car) continue;
        car->Init(std::shared_ptr<const MovableObjectData>(level, &record));
        object->transform().setLocalScale(glm::vec3(scaled ? 1.f : 0.f));
        movables.emplace_back(car);
    }
}

Routine LevelObjectsSpawner::SpawnBounceCars() {
    SpawnCars(false);
    const float step = StepInterval(MovablesCount());
    const Level* level = LevelController::CurrentLevel();
    const int n = level ? static_cast<int>(level->movableObjects.size()) : 0;
    // A copy, because a car may leave the static list during the waits below, which would shift
    // the indices of a loop over the list itself.
    std::vector<Ref<MovableController>> cars = movables;
    for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
        if (cars[static_cast<std::size_t>(i)]) PopIn(cars[static_cast<std::size_t>(i)]->object());
        GameAudioController::PlayBounceSpawn(Pitch(i, n));
        co_await gridlock::WaitSeconds(step);
    }
    // The half second covers the last car's pop-in, so whoever awaits this routine resumes with
    // the cars at full size. With 4 cars the wait is 0.05 * 4 + 0.5 = 0.7 s.
    co_await gridlock::WaitSeconds(step * static_cast<float>(MovablesCount()) + 0.5f);
}

Routine LevelObjectsSpawner::HideBounceCars() {
    const float step = StepInterval(MovablesCount());
    const int n = MovablesCount();
    std::vector<Ref<MovableController>> cars = movables;
    for (int i = 0; i < static_cast<int>(cars.size()); ++i) {
        Ref<MovableController> car = cars[static_cast<std::size_t>(i)];
        if (car)
            ShrinkAway(car->object(), [car] {
                // Runs after the shrink has ended, so the car is tested again before it is
                // disabled.
                if (car) car->Disable();
            });
        GameAudioController::PlayBounceHide(Pitch(i, n));
        co_await gridlock::WaitSeconds(step);
    }
    co_await gridlock::WaitSeconds(step * static_cast<float>(MovablesCount()) + 0.5f);
    // Cleared only after the last shrink has had time to finish.
    movables.clear();
}

Routine LevelObjectsSpawner::SpawnBounceObstacles() {
    SpawnObstacles(false);
    const float step = StepInterval(static_cast<int>(obstacles.size()));
    const Level* level = LevelController::CurrentLevel();
    const int n = level ? level->ObstaclesCount() : 0;
    // Counts the level's records, not the spawned obstacles, so a skipped record still costs a
    // sound and a pause. The bounds are checked on each pass because the list can be shorter or
    // change during a wait. There is no closing wait: the last pop-in may still be running when
    // the routine ends.
    for (int i = 0; i < n; ++i) {
        if (static_cast<std::size_t>(i) < obstacles.size() &&
            obstacles[static_cast<std::size_t>(i)])
            PopIn(obstacles[static_cast<std::size_t>(i)]->object());
        GameAudioController::PlayBounceSpawn(Pitch(i, n));
        co_await gridlock::WaitSeconds(step);
    }
}

Routine LevelObjectsSpawner::HideBounceObstacles() {
    // The count and the copy are taken after this second, so they reflect the list as it is when
    // the hiding starts.
    co_await gridlock::WaitSeconds(1.0);
    const float step = StepInterval(static_cast<int>(obstacles.size()));
    const int n = static_cast<int>(obstacles.size());
    std::vector<Ref<ObstacleController>> list = obstacles;
    for (int i = 0; i < static_cast<int>(list.size()); ++i) {
        Ref<ObstacleController> obstacle = list[static_cast<std::size_t>(i)];
        if (obstacle)
            ShrinkAway(obstacle->object(), [obstacle] {
                if (obstacle) obstacle->Disable();
            });
        GameAudioController::PlayBounceHide(Pitch(i, n));
        co_await gridlock::WaitSeconds(step);
    }
    co_await gridlock::WaitSeconds(step * static_cast<float>(obstacles.size()) + 0.5f);
    obstacles.clear();
    // Comes after the wait that lets the last shrink end; returning the objects earlier would cut
    // into running tweens.
    LevelPoolHandler::ReturnObstaclesToPool();
}

// Also drops entries whose car no longer exists; with null it does nothing else.
void LevelObjectsSpawner::RemoveCar(MovableController* movable) {
    std::erase_if(movables,
                  [movable](const Ref<MovableController>& c) { return c.get() == movable || !c; });
    if (movable) movable->Disable();
}

// The list itself is kept, so the count does not change.
void LevelObjectsSpawner::DisableMovables() {
    for (auto& car : movables)
        if (car) car->Disable();
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] {
    LevelObjectsSpawner::movables.clear();
    LevelObjectsSpawner::obstacles.clear();
});
}  // namespace

}  // namespace Kestrel
