// The loading screen's progress bar: it fills over the whole wait, the delay before the game
// scene's load and the load itself, in proportion to the time each is expected to take, and
// is full once the game is ready.

#include <gtest/gtest.h>

#include <vector>

#include "startup_rig.h"

namespace Kestrel::startuptest {
namespace {

using gridlock::Time;

struct Sample {
    double at;  // real seconds since the first frame
    float fill;
    bool loading;  // the game scene's load has started
};

class LoadingProgressTest : public StartupTest {
  protected:
    // Runs the start-up path with this delay until loading is over, marking the game ready
    // `readyAfter` seconds after its scene came; a sample of the bar every frame.
    std::vector<Sample> run(float delay, double readyAfter) {
        gridlock::Settings::set("startup.gameSceneDelay", delay);
        h->engine().loadScene(kLoadingScene);
        h->frames(1);
        const double start = Time::realtimeSinceStartup();
        std::vector<Sample> samples;
        double gameAt = -1.0;
        for (int i = 0; i < 4000 && finishedCount == 0; ++i) {
            const double now = Time::realtimeSinceStartup();
            if (gameSceneActive() && gameAt < 0.0) gameAt = now;
            if (gameAt >= 0.0 && now - gameAt >= readyAfter) GameLoading::MarkAsReadyToHide();
            samples.push_back(
                {now - start, progress->fillAmount(), GameLoading::LoadingOperation() != nullptr});
            h->frames(1);
        }
        return samples;
    }

    static const Sample& sampleAt(const std::vector<Sample>& samples, double at) {
        for (const Sample& s : samples)
            if (s.at >= at) return s;
        return samples.back();
    }
};

TEST_F(LoadingProgressTest, FillsEvenlyOverTheDelayAndTheLoadAndNeverGoesBack) {
    // The delay counts 4 of the 6 expected seconds, the minimum loading time the other 2.
    const std::vector<Sample> samples = run(4.f, 3.0);
    ASSERT_FALSE(samples.empty());
    ASSERT_EQ(finishedCount, 1);
    EXPECT_FLOAT_EQ(samples.front().fill, 0.f);
    for (std::size_t i = 1; i < samples.size(); ++i)
        ASSERT_GE(samples[i].fill, samples[i - 1].fill) << "at " << samples[i].at << " s";

    const float step = 1.f / 60.f / 6.f;  // one frame's worth
    EXPECT_NEAR(sampleAt(samples, 2.0).fill, 2.f / 6.f, 2 * step) << "half the delay";
    EXPECT_NEAR(sampleAt(samples, 5.0).fill, 5.f / 6.f, 2 * step) << "half the minimum time";
    // The minimum time is over but the game is not ready: nearly full, not full.
    const Sample& waiting = sampleAt(samples, 6.5);
    EXPECT_TRUE(waiting.loading);
    EXPECT_GT(waiting.fill, 0.95f);
    EXPECT_LT(waiting.fill, 1.f);
    EXPECT_FLOAT_EQ(progress->fillAmount(), 1.f) << "full from \"Done\" on";
}

TEST_F(LoadingProgressTest, WithoutADelayTheLoadFillsTheWholeBar) {
    const std::vector<Sample> samples = run(0.f, 0.0);
    ASSERT_EQ(finishedCount, 1);
    EXPECT_NEAR(sampleAt(samples, 1.0).fill, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(progress->fillAmount(), 1.f);
}

// The delay is game time: while the game's clock stands still the bar does too; the
// minimum loading time is real time and fills it on.
TEST_F(LoadingProgressTest, FollowsTheClockEachPartOfTheWaitRunsOn) {
    gridlock::Settings::set("startup.gameSceneDelay", 4.f);
    h->engine().loadScene(kLoadingScene);
    h->seconds(1.0);
    const float beforePause = progress->fillAmount();
    EXPECT_GT(beforePause, 0.1f);
    Time::setTimeScale(0.f);
    h->seconds(1.0);
    EXPECT_FLOAT_EQ(progress->fillAmount(), beforePause);

    GameLoading::LoadGameScene();
    h->seconds(1.0);
    EXPECT_GT(progress->fillAmount(), beforePause + 0.1f) << "the load fills it in real time";
}

}  // namespace
}  // namespace Kestrel::startuptest
