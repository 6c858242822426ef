#pragma once
// Turns the current level into cars and obstacles on the board, keeps the lists of what is
// on it, and plays the bounce that pops them in at a level's start and shrinks them away
// at its end.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace Kestrel {

class MovableController;
class ObstacleController;

class LevelObjectsSpawner : public gridlock::Component {
  public:
    // On the board, in the level's order; a car leaves the list when it finishes.
    static std::vector<gridlock::Ref<MovableController>> movables;
    static std::vector<gridlock::Ref<ObstacleController>> obstacles;

    static int MovablesCount() { return static_cast<int>(movables.size()); }
    static bool IsMovablesEmpty() { return movables.empty(); }
    // The car at that index, or null outside the list.
    static MovableController* GetCar(int index);
    static void SetInteractables(MovableController* interactableCar);
    static void ResetInteractables();
    static void SpawnObstacles(bool scaled);
    static void SpawnCars(bool scaled);
    static gridlock::Routine SpawnBounceCars();
    static gridlock::Routine HideBounceCars();
    static gridlock::Routine SpawnBounceObstacles();
    static gridlock::Routine HideBounceObstacles();
    static void RemoveCar(MovableController* movable);
    static void DisableMovables();

    // The pause between two elements of a bounce, from the number of elements.
    static float StepInterval(int count);

  protected:
    void onCreated() override;
};

}  // namespace Kestrel
