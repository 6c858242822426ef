// A level played with the mix recorded: every cue the game asks for reaches the recording at
// its moment, in the game's order, each with its own sound: pop-ins while the board builds, a
// thud when the car hits an obstacle, the engine pulling away, the finish chime, and the coin
// tings counted at rising pitch.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "game/game_audio_controller.h"
#include "game/game_controller.h"
#include "game_rig.h"
#include "platform/audio/audio_device.h"
#include "platform/audio/wav_reader.h"
#include "platform/core/time.h"

namespace Kestrel::boardtest {
namespace {

struct Cue {
    std::string name;
    float pitch;
    double time;  // unscaled seconds, the recording's clock
};

// Power of one frequency over a stretch of the mono mix (Goertzel on a Hann window).
double PowerAt(const std::vector<double>& x, double from, double to, double hz) {
    const auto a = static_cast<std::size_t>(std::max(0.0, from) * 48000.0);
    const auto b = std::min(x.size(), static_cast<std::size_t>(to * 48000.0));
    if (b <= a + 8) return 0.0;
    const double w = 2.0 * M_PI * hz / 48000.0, k = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t i = a; i < b; ++i) {
        const double hann = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i - a) / (b - a));
        const double s = x[i] * hann + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / static_cast<double>(b - a);
}

TEST(RecordedMix, EachCueReachesTheMixAtItsMomentWithItsOwnSound) {
    // One car below a cone: up it hits the cone, down it leaves the board.
    GameRig rig({{"a.json", LevelText(4, 6, {{"car2", 1, 3, 0}}, {{"cone", 1, 1, 0}})}});
    const auto file = rig.dataFolder() / "mix.wav";
    {
        auto device = gridlock::AudioDevice::record(file);
        ASSERT_TRUE(device) << device.error();
        device.value()->mixAlong(rig.harness().engine());
        std::vector<Cue> cues;
        GameAudioController::cueListener = [&cues](std::string_view cue, float pitch) {
            cues.push_back({std::string(cue), pitch, gridlock::Time::unscaledTime()});
        };
        rig.startLevel();
        rig.dragCar(0, {0.f, 120.f});
        rig.seconds(1.5);
        rig.dragCar(0, {0.f, -120.f});
        ASSERT_TRUE(rig.runUntil([] { return GameRig::state()["winButtonsShown"] == true; }, 25.0));
        GameAudioController::cueListener = nullptr;
        device.value().reset();

        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        auto wav = gridlock::readWav(bytes, file.string());
        ASSERT_TRUE(wav) << wav.error();
        ASSERT_EQ(wav.value().channels, 2);
        ASSERT_EQ(wav.value().sampleRate, 48000);
        std::vector<double> mono(wav.value().samples.size() / 2);
        for (std::size_t i = 0; i < mono.size(); ++i)
            mono[i] = (wav.value().samples[2 * i] + wav.value().samples[2 * i + 1]) / 65536.0;

        auto first = [&cues](const std::string& name, float minPitch = 0.f) -> const Cue* {
            for (const Cue& c : cues)
                if (c.name == name && c.pitch >= minPitch) return &c;
            return nullptr;
        };
        const Cue* pop = first("PlayBounceSpawn");
        const Cue* hit = first("PlayObstacleHitAudio");
        const Cue* away = first("PlayDrivingAwayAudio");
        const Cue* finish = first("PlayFinishAudio");
        const Cue* count = first("PlayFinalCoinCollect", 0.8f);
        ASSERT_TRUE(pop && hit && away && finish && count);
        EXPECT_LT(pop->time, hit->time);
        EXPECT_LT(hit->time, away->time);
        EXPECT_LT(away->time, finish->time);
        EXPECT_LT(finish->time, count->time);

        // Heard at its moment: the cue's own frequency rises sharply from just before it to
        // just after it.
        auto onset = [&mono](double t, double hz, double length) {
            const double before = PowerAt(mono, t - length, t, hz);
            const double after = PowerAt(mono, t + 0.002, t + 0.002 + length, hz);
            return after / std::max(before, 1e-12);
        };
        EXPECT_GT(onset(pop->time, 500.0 * pop->pitch, 0.04), 20.0) << "a pop-in's bubble";
        EXPECT_GT(onset(hit->time, 110.0, 0.05), 20.0) << "the thud's low knock";
        EXPECT_GT(onset(finish->time, 1046.5, 0.06), 20.0) << "the chime's first note";
        // The engine revs over a second: its low firing fills the band under 120 Hz.
        double low = 0.0;
        for (double hz = 40.0; hz <= 120.0; hz += 5.0)
            low += PowerAt(mono, away->time + 0.4, away->time + 1.0, hz);
        EXPECT_GT(low, 50.0 * PowerAt(mono, away->time + 0.4, away->time + 1.0, 3000.0))
            << "the engine pulling away";

        // The counted coins ring at their rising pitches: each accepted ting is loudest at its
        // own 1568 Hz times the pitch, and the pitches rise.
        std::vector<float> pitches;
        double lastTime = -1.0;
        for (const Cue& c : cues) {
            if (c.name != "PlayFinalCoinCollect" || c.pitch <= 0.75f) continue;
            if (c.time - lastTime < GameAudioController::THROTTLE_INTERVAL) continue;  // dropped
            lastTime = c.time;
            pitches.push_back(c.pitch);
            EXPECT_GT(onset(c.time, 1567.98 * c.pitch, 0.03), 4.0)
                << "the ting at pitch " << c.pitch;
        }
        ASSERT_GE(pitches.size(), 3u);
        for (std::size_t i = 1; i < pitches.size(); ++i)
            EXPECT_GT(pitches[i], pitches[i - 1]);
    }
}

}  // namespace
}  // namespace Kestrel::boardtest
