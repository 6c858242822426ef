#pragma once
// Owns the level on the board: which level is current, building it at once or with the
// pop-in, noticing that the last car has left, the win sequence, replays, and the
// environment object round the board.

#include <memory>

#include "game/environment_start_panel.h"
#include "game/environment_win_panel.h"
#include "game/level/level.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace Kestrel {

class EnvironmentController;
class MovableController;

class LevelController : public gridlock::Component {
  public:
    gridlock::Ref<EnvironmentStartPanel> startPanel;  // set in the scene
    gridlock::Ref<EnvironmentWinPanel> winPanel;      // set in the scene

    static gridlock::Ref<LevelController> instance;
    static bool isReplaying;
    static gridlock::RoutineId replayRoutine;

    static EnvironmentController* Environment();
    static const Level* CurrentLevel() { return currentLevel.get(); }
    // The level on the board as an owning handle: what keeps it (and the cars' and
    // obstacles' entries in it) alive for as long as anything on the board refers to it.
    static const std::shared_ptr<const Level>& CurrentLevelHandle() { return currentLevel; }

    static void Init();
    static void InitLevel(std::shared_ptr<const Level> level);
    static void InitLevelWithLogo(std::shared_ptr<const Level> level);
    static void InitLevelWithTransition(std::shared_ptr<const Level> level);
    static void LoadObstaclesAndCars();
    static void MovableFinished(MovableController* movable);
    static void FinishLevel();
    static void ReplayLevel();
    static gridlock::Routine ReplayLevelRoutine();
    static void DestroyLevel();
    static glm::vec3 GetFinishPosition(const gridlock::SceneObject* road);
    static bool IsOtherFinishingMovableClose(const MovableController* current);
    static void ResetEnvironment();

    // The reward of the level just won: two coins a car, 14 or 15 below that, 24 or 25 above.
    static int RewardFor(const Level& level, int currentLevelId);

    int order() const override { return -100; }
    static void WipeStatics();

  protected:
    void onFirstFrame() override;

  private:
    static gridlock::Ref<EnvironmentController> environment;
    static std::shared_ptr<const Level> currentLevel;
    static EnvironmentController* CreateEnvironment();
};

}  // namespace Kestrel
