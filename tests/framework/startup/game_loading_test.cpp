#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/startup/gdpr_loading_task.h"
#include "framework/startup/loading_task.h"
#include "platform/core/log.h"
#include "startup_rig.h"

namespace Kestrel::startuptest {
namespace {

using gridlock::Time;

constexpr double kFrame = gridlock::testkit::Harness::kFrameDelta;

// Counts its activations; finishes at once when asked to.
class CountingTask final : public LoadingTask {
  public:
    explicit CountingTask(bool finishOnActivation) : finishOnActivation_(finishOnActivation) {}
    void Activate() override {
        isActive = true;
        ++activations;
        if (finishOnActivation_) CompleteTask();
    }
    int activations = 0;

  private:
    bool finishOnActivation_;
};

TEST_F(StartupTest, GameSceneLoadsTwentySecondsOfGameTimeAfterTheFirstFrame) {
    h->engine().loadScene(kLoadingScene);
    h->frames(1);
    const double firstFrame = Time::time();
    ASSERT_TRUE(h->framesUntil([&] { return gameSceneActive(); }, 3000));
    const double waited = Time::time() - firstFrame;
    EXPECT_GE(waited, 20.0);
    EXPECT_LE(waited, 20.0 + 3 * kFrame);
    EXPECT_EQ(GameLoading::LoadingMessage(), "Loading..");
}

TEST_F(StartupTest, TheWaitBeforeTheGameSceneIsASetting) {
    gridlock::Settings::set("startup.gameSceneDelay", 0.f);
    h->engine().loadScene(kLoadingScene);
    EXPECT_TRUE(h->framesUntil([&] { return gameSceneActive(); }, 5));
}

// The loading screen stays for the minimum real time even when the game is ready at once,
// and the clock it reads is real time: a frozen game clock does not hold it.
TEST_F(StartupTest, LoadingScreenStaysTheMinimumRealTime) {
    h->engine().loadScene(kLoadingScene);
    h->frames(1);
    Time::setTimeScale(0.f);
    const double started = Time::realtimeSinceStartup();
    GameLoading::LoadGameScene();
    GameLoading::MarkAsReadyToHide();  // forgotten: each load waits for its own game
    ASSERT_TRUE(h->framesUntil([&] { return gameSceneActive(); }, 5)) << "the load itself is quick";
    GameLoading::MarkAsReadyToHide();

    ASSERT_TRUE(h->framesUntil([&] { return finishedCount > 0; }, 300));
    EXPECT_GE(finishedAt - started, GameLoading::MINIMUM_LOADING_TIME);
    EXPECT_LE(finishedAt - started, GameLoading::MINIMUM_LOADING_TIME + 3 * kFrame);
}

// A game that never says it is ready keeps the loading screen, with the game running behind
// it; once it says so, "Done" is shown, a frame later loading is over, and the screen fades
// out over 0.6 s of unscaled time and is gone.
TEST_F(StartupTest, LoadingScreenWaitsForTheReadyFlagThenFadesOut) {
    std::vector<std::pair<float, std::string>> reports;
    GameLoading::AddOnLoading(
        [&](float state, const std::string& message) { reports.emplace_back(state, message); });
    gridlock::Settings::set("startup.gameSceneDelay", 0.f);
    h->engine().loadScene(kLoadingScene);
    ASSERT_TRUE(h->framesUntil([&] { return !reports.empty(); }, 5));
    EXPECT_EQ(reports[0], (std::pair<float, std::string>{0.f, "Loading.."}));

    h->seconds(30.0);
    EXPECT_TRUE(gameSceneActive());
    EXPECT_EQ(finishedCount, 0);
    ASSERT_TRUE(loadingScreen) << "kept across the scene change";
    EXPECT_EQ(reports.back(), (std::pair<float, std::string>{1.f, "Loading.."}));

    Time::setTimeScale(0.f);
    GameLoading::MarkAsReadyToHide();
    h->frames(1);
    EXPECT_EQ(reports.back(), (std::pair<float, std::string>{1.f, "Done"}));
    EXPECT_EQ(finishedCount, 0);
    h->frames(1);
    EXPECT_EQ(finishedCount, 1);

    auto* background = loadingScreen->getComponent<gridlock::Image>();
    h->seconds(0.3);
    EXPECT_NEAR(background->alpha(), 0.5f, 0.05f);
    h->seconds(0.3 + kFrame);
    EXPECT_FALSE(loadingScreen) << "destroyed once faded, game clock frozen or not";
}

TEST_F(StartupTest, LoadingTasksRunOneAFrameBeforeTheSceneLoads) {
    auto instant = std::make_shared<CountingTask>(true);
    auto consent = std::make_shared<GDPRLoadingTask>();
    auto last = std::make_shared<CountingTask>(true);
    GameLoading::AddTask(instant);
    GameLoading::AddTask(consent);
    GameLoading::AddTask(last);
    EXPECT_FALSE(consent->IsActive());
    EXPECT_FALSE(consent->IsFinished());
    h->engine().loadScene(kLoadingScene);
    h->frames(1);

    GameLoading::LoadGameScene();
    EXPECT_EQ(instant->activations, 1);
    EXPECT_FALSE(consent->IsActive()) << "one task a frame";
    h->frames(1);
    EXPECT_TRUE(consent->IsActive());
    h->frames(60);
    EXPECT_EQ(last->activations, 0) << "an unfinished task holds the rest";
    EXPECT_FALSE(gameSceneActive());

    int completions = 0;
    consent->OnTaskCompleted().add([&] { ++completions; });
    consent->CompleteTask();
    EXPECT_EQ(completions, 1);
    h->frames(1);
    EXPECT_EQ(last->activations, 0) << "the finished task is looked at once more";
    h->frames(1);
    EXPECT_EQ(last->activations, 1);
    EXPECT_TRUE(h->framesUntil([&] { return gameSceneActive(); }, 5));
}

// Without a scene load only the tasks run: a task that finishes when it is activated costs
// exactly one frame.
TEST_F(StartupTest, EachInstantTaskCostsOneFrame) {
    h->engine().loadScene(kLoadingScene);
    h->frames(1);
    for (int tasks = 0; tasks <= 2; ++tasks) {
        GameLoading::WipeStatics();
        int finished = 0;
        GameLoading::AddOnLoadingFinished([&] { ++finished; });
        for (int i = 0; i < tasks; ++i)
            GameLoading::AddTask(std::make_shared<CountingTask>(true));
        bool called = false;
        GameLoading::SimpleLoad([&] { called = finished == 0; });
        int frames = 0;
        while (finished == 0 && frames < 10) {
            h->frames(1);
            ++frames;
        }
        EXPECT_EQ(frames, tasks) << tasks << " tasks";
        EXPECT_TRUE(called) << "the callback comes before OnLoadingFinished";
    }
}

TEST_F(StartupTest, AMissingGameSceneIsReportedAndLoadingStillEnds) {
    gridlock::LogCapture log;
    h->engine().setBuildScenes({loadingScene()});
    h->engine().loadScene(kLoadingScene);
    h->frames(1);
    GameLoading::LoadGameScene();
    GameLoading::MarkAsReadyToHide();
    ASSERT_TRUE(h->framesUntil([&] { return finishedCount > 0; }, 300));
    EXPECT_TRUE(log.contains(gridlock::LogLevel::Error, "[Loading]: First scene is missing!"));
}

}  // namespace
}  // namespace Kestrel::startuptest
