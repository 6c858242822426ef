#include "framework/startup/game_loading.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "tween/tween.h"

namespace Kestrel {

namespace {

struct LoadingState {
    std::shared_ptr<gridlock::SceneLoad> loadingOperation;
    bool isReadyToHide = false;
    std::string loadingMessage;
    // The running load's start (real time), or negative; and whether it has said "Done".
    double loadStartedAt = -1.0;
    bool loadDone = false;
    std::vector<std::shared_ptr<LoadingTask>> loadingTasks;
    gridlock::Signal<float, const std::string&> onLoading;
    gridlock::Signal<> onLoadingFinished;
};

LoadingState& loading() {
    static LoadingState s;
    return s;
}

// The load counts as ready to activate from this progress on; activation brings it to 1.
constexpr float kActivationProgress = 0.9f;
// The loading screen's fraction stops here while the game is not ready yet.
constexpr float kFractionBeforeReady = 0.95f;

}  // namespace

void GameLoading::SetLoadingMessage(const std::string& message) {
    LoadingState& s = loading();
    s.loadingMessage = message;
    const float state = s.loadingOperation ? s.loadingOperation->progress() : 0.f;
    s.onLoading.invoke(state, s.loadingMessage);
}

void GameLoading::AddTask(std::shared_ptr<LoadingTask> task) {
    if (!task) return;
    loading().loadingTasks.push_back(std::move(task));
}

void GameLoading::LoadGameScene(SimpleCallback onSceneLoaded) {
    SetLoadingMessage("Loading..");
    Tween::StartRoutine(LoadSceneRoutine(std::move(onSceneLoaded)));
}

void GameLoading::SimpleLoad(SimpleCallback onSceneLoaded) {
    Tween::StartRoutine(SimpleLoadRoutine(std::move(onSceneLoaded)));
}

void GameLoading::MarkAsReadyToHide() {
    loading().isReadyToHide = true;
}

gridlock::Routine GameLoading::RunTasks() {
    // One task looked at per frame, and a frame per look: a task that finishes when it is
    // activated still costs one frame.
    std::size_t k = 0;
    while (k < loading().loadingTasks.size()) {
        std::shared_ptr<LoadingTask> task = loading().loadingTasks[k];
        if (!task->IsActive()) task->Activate();
        if (task->IsFinished()) ++k;
        co_await gridlock::nextFrame();
    }
}

gridlock::Routine GameLoading::LoadSceneRoutine(SimpleCallback onSceneLoaded) {
    LoadingState& s = loading();
    s.isReadyToHide = false;
    const double startedAt = gridlock::Time::realtimeSinceStartup();
    s.loadStartedAt = startedAt;
    s.loadDone = false;

    co_await RunTasks();

    gridlock::Engine& engine = gridlock::Engine::current();
    const int nextScene = engine.activeScene().buildIndex() + 1;
    // The next scene must exist in the build's list (counting the loaded scenes instead would
    // never notice a missing one). Without it there is nothing to load, and loading ends all
    // the same.
    const bool missing = engine.buildSceneCount() <= nextScene;
    if (missing) gridlock::Log::error("[Loading]: First scene is missing!");

    const double minimumFinishTime = startedAt + MINIMUM_LOADING_TIME;
    s.loadingOperation = missing ? nullptr : engine.loadSceneAsync(nextScene);
    // A load that could not start (logged by the engine) has nothing to wait for.
    if (s.loadingOperation) s.loadingOperation->setAllowActivation(false);

    // Looked at from the frame after the load started: the load cannot be done before.
    bool finished = false;
    while (!finished) {
        co_await gridlock::nextFrame();
        const double now = gridlock::Time::realtimeSinceStartup();
        s.onLoading.invoke(1.f, s.loadingMessage);
        const std::shared_ptr<gridlock::SceneLoad> operation = s.loadingOperation;
        if (operation && operation->progress() >= kActivationProgress)
            operation->setAllowActivation(true);
        finished = (!operation || operation->isDone()) && now >= minimumFinishTime;
    }

    while (!s.isReadyToHide)
        co_await gridlock::nextFrame();

    s.loadDone = true;
    s.onLoading.invoke(1.f, "Done");
    co_await gridlock::nextFrame();

    if (onSceneLoaded) onSceneLoaded();
    s.onLoadingFinished.invoke();
}

gridlock::Routine GameLoading::SimpleLoadRoutine(SimpleCallback onSceneLoaded) {
    co_await RunTasks();
    if (onSceneLoaded) onSceneLoaded();
    loading().onLoadingFinished.invoke();
}

int GameLoading::AddOnLoading(LoadingHandler handler) {
    return loading().onLoading.add(std::move(handler));
}

void GameLoading::RemoveOnLoading(int id) {
    loading().onLoading.remove(id);
}

int GameLoading::AddOnLoadingFinished(SimpleCallback handler) {
    return loading().onLoadingFinished.add(std::move(handler));
}

void GameLoading::RemoveOnLoadingFinished(int id) {
    loading().onLoadingFinished.remove(id);
}

float GameLoading::LoadFraction() {
    const LoadingState& s = loading();
    if (s.loadDone) return 1.f;
    if (s.loadStartedAt < 0.0) return 0.f;
    const double waited = gridlock::Time::realtimeSinceStartup() - s.loadStartedAt;
    const float byTime = static_cast<float>(std::clamp(waited / MINIMUM_LOADING_TIME, 0.0, 1.0));
    // Before the scene load is under way (the loading tasks run) nothing is loaded yet.
    const float byLoad = s.loadingOperation ? s.loadingOperation->progress() : 0.f;
    return std::min({byTime, byLoad, kFractionBeforeReady});
}

bool GameLoading::IsReadyToHide() {
    return loading().isReadyToHide;
}

const std::string& GameLoading::LoadingMessage() {
    return loading().loadingMessage;
}

const std::shared_ptr<gridlock::SceneLoad>& GameLoading::LoadingOperation() {
    return loading().loadingOperation;
}

const std::vector<std::shared_ptr<LoadingTask>>& GameLoading::LoadingTasks() {
    return loading().loadingTasks;
}

void GameLoading::WipeStatics() {
    loading() = LoadingState{};
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { GameLoading::WipeStatics(); });
}  // namespace

}  // namespace Kestrel
