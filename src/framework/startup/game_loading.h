#pragma once
// Loads the game scene behind the loading screen: runs the loading tasks one a frame, loads
// the next scene of the build list in the background with its activation held back until the
// load is ready, keeps the loading screen up for MINIMUM_LOADING_TIME seconds of real time
// and until the game has called MarkAsReadyToHide, then reports the end of loading (the
// loading screen fades out on OnLoadingFinished). The routines run on the tween scheduler's
// host object, which outlives the scene change.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/startup/loading_task.h"
#include "platform/core/routine.h"
#include "platform/core/scene.h"
#include "platform/ui/signal.h"
#include "tween/tween_types.h"

namespace Kestrel {

class GameLoading {
  public:
    static constexpr float MINIMUM_LOADING_TIME = 2.0f;

    using LoadingHandler = std::function<void(float state, const std::string& message)>;

    GameLoading() = delete;

    // Remembers the message and raises OnLoading with the scene load's progress (0 when no
    // load runs).
    static void SetLoadingMessage(const std::string& message);
    static void AddTask(std::shared_ptr<LoadingTask> task);
    // "Loading..", then the tasks, the background load, the minimum time and the ready flag.
    static void LoadGameScene(SimpleCallback onSceneLoaded = {});
    // Only the tasks, then onSceneLoaded and OnLoadingFinished.
    static void SimpleLoad(SimpleCallback onSceneLoaded = {});
    // The loaded game calls it once its scene is set up.
    static void MarkAsReadyToHide();

    static gridlock::Routine LoadSceneRoutine(SimpleCallback onSceneLoaded);
    static gridlock::Routine SimpleLoadRoutine(SimpleCallback onSceneLoaded);

    // OnLoading(state, message) and OnLoadingFinished(); the add calls return an id for remove.
    static int AddOnLoading(LoadingHandler handler);
    static void RemoveOnLoading(int id);
    static int AddOnLoadingFinished(SimpleCallback handler);
    static void RemoveOnLoadingFinished(int id);

    // How far the current load has come, 0 to 1, for the loading screen: 0 until
    // LoadGameScene starts; then the scene load's progress, held back to the share of the
    // minimum time passed, and below 1 while the game is not ready; 1 from "Done" on.
    static float LoadFraction();

    static bool IsReadyToHide();
    static const std::string& LoadingMessage();
    // The running scene load, or null.
    static const std::shared_ptr<gridlock::SceneLoad>& LoadingOperation();
    static const std::vector<std::shared_ptr<LoadingTask>>& LoadingTasks();

    // Forgets tasks, handlers, the load and the flags, as at process start (tests).
    static void WipeStatics();

  private:
    static gridlock::Routine RunTasks();
};

}  // namespace Kestrel
