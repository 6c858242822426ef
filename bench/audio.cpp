// The mixer path on the main thread: 16 sounds started in one frame through the audio
// controller (a player found, set up and started each, on the library's null output),
// against the target of 0.2 ms for all 16. Each iteration also stops them again, so that the
// pool stays at its warm size rather than growing.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>

#include "framework/audio/audio_controller.h"
#include "framework/settings/prefs_settings.h"
#include "framework/settings/prefs_settings_asset.h"
#include "platform/audio/audio_device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/io/preference_store.h"

namespace {

gridlock::AudioClip::Ptr Tone(double hz) {
    std::vector<std::int16_t> samples(24000);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(6.283185307 * hz * i / 48000.0));
    return gridlock::AudioClip::fromSamples("tone", std::move(samples), 1, 48000).value();
}

void SixteenSoundsInOneFrame(benchmark::State& state) {
    gridlock::Log::setConsoleEnabled(false);
    std::string folder =
        (std::filesystem::temp_directory_path() / "gridlock-bench-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return state.SkipWithError("no temporary folder");
    if (!gridlock::Preferences::openInFolder(folder)) return state.SkipWithError("no preferences");
    Kestrel::PrefsSettings prefs;
    prefs.settings = Kestrel::ParsePrefsSettingsAsset(
                         R"({"settings": [{"key": "Vibration", "type": "Bool", "default": true},
                                          {"key": "Volume", "type": "Float", "default": 1.0}]})",
                         "prefs.json")
                         .value();
    prefs.Init();
    {
        gridlock::Engine engine(std::make_unique<gridlock::ExactClock>());
        auto device = gridlock::AudioDevice::open(gridlock::AudioOutput::None);
        auto settings = std::make_shared<Kestrel::AudioSettings>();
        Kestrel::AudioController::Init(settings, *gridlock::SceneObject::create("Initialiser"));
        std::vector<gridlock::AudioClip::Ptr> clips;
        for (int i = 0; i < 16; ++i)
            clips.push_back(Tone(300.0 + 40.0 * i));
        engine.frame();
        for (int i = 0; i < 16; ++i)  // uploads each clip once, as a running game has
            Kestrel::AudioController::PlaySound(clips[static_cast<std::size_t>(i)]);
        Kestrel::AudioController::ReleaseSounds();
        for (auto _ : state) {
            for (int i = 0; i < 16; ++i)
                Kestrel::AudioController::PlaySound(clips[static_cast<std::size_t>(i)], 1.f,
                                                    0.75f + 0.03f * static_cast<float>(i));
            state.PauseTiming();
            Kestrel::AudioController::ReleaseSounds();
            state.ResumeTiming();
        }
        state.counters["players"] =
            static_cast<double>(Kestrel::AudioController::AudioSources().size());
    }
    gridlock::Preferences::close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(SixteenSoundsInOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
