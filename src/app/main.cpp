// The game's entry point: command line, then the start-up order (settings, screen, data
// folder and its log file, preference store, sound, engine and renderer, physics, interface
// events, the scene list) and the frame loop. Reusable pieces live in the engine layer and
// the content; this file only wires them. New flags go in AppOptions and addFlags().

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <random>
#include <string>

#include "content/game_start.h"
#include "content/scenario_runner.h"
#include "framework/save/save_controller.h"
#include "platform/ads/ad_simulation.h"
#include "platform/audio/audio_device.h"
#include "platform/core/asset_folder.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"
#include "platform/device/device.h"
#include "platform/io/data_folder.h"
#include "platform/io/preference_store.h"
#include "platform/io/settings.h"
#include "platform/physics/physics_world.h"
#include "platform/render/desktop_loop.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/demo_scene.h"

namespace {

constexpr int kBadInput = 1;  // a file or folder the game cannot use
constexpr int kBadFlag = 2;   // a command line that makes no sense
constexpr const char* kLogFileName = "gridlock.log";

struct AppOptions {
    bool headless = false;
    std::string screen;  // empty: the settings' screen size
    bool demo = false;
    bool offscreen = false;
    double screenshotAfter = -1.0;
    std::string screenshotPath;
    double quitAfter = -1.0;
    std::string dataDir;
    std::string settingsFile;
    std::string assetsDir;
    std::uint64_t seed = 0;
    bool seedGiven = false;
    std::string scenarioFile;
    std::string audioOut;
};

// A finite number of seconds, 0 or more.
CLI::Validator seconds() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            double value = 0.0;
            std::size_t used = 0;
            try {
                value = std::stod(text, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            if (used == text.size() && std::isfinite(value) && value >= 0.0) return {};
            return "expected a number of seconds, 0 or more, got \"" + text + "\"";
        },
        "SECONDS");
}

// Digits only: a negative seed would wrap round to a huge one.
CLI::Validator wholeNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            bool digits = !text.empty() && text.size() <= 20 &&
                          text.find_first_not_of("0123456789") == std::string::npos;
            if (digits) return {};
            return "expected a whole number 0 or more, got \"" + text + "\"";
        },
        "NUMBER");
}

void addFlags(CLI::App& app, AppOptions& o) {
    app.add_flag("--headless", o.headless, "Run without window or sound, on the exact clock");
    app.add_option("--screen", o.screen,
                   "Screen size WIDTHxHEIGHT in pixels (default: the settings, 720x1280)");
    app.add_flag("--demo", o.demo, "Show the engine demo scene");
    app.add_flag("--offscreen", o.offscreen,
                 "Render into an invisible window (tests, screenshots)");
    app.add_option("--screenshot-after", o.screenshotAfter,
                   "Save a screenshot after this many seconds, then quit")
        ->check(seconds());
    app.add_option("--screenshot", o.screenshotPath, "Where screenshots go (PNG)");
    app.add_option("--quit-after", o.quitAfter, "Quit after this many seconds")->check(seconds());
    app.add_option("--data-dir", o.dataDir,
                   "Folder for preferences, saves and the log (default $XDG_DATA_HOME/gridlock)");
    app.add_option("--settings", o.settingsFile, "Settings file (JSON) over the built-in defaults");
    app.add_option("--assets", o.assetsDir, "Folder of the game's data (default: the built one)");
    app.add_option("--seed", o.seed, "Seed of the random numbers, for a repeatable run")
        ->check(wholeNumber())
        ->each([&o](const std::string&) { o.seedGiven = true; });
    app.add_option("--scenario", o.scenarioFile,
                   "Play the commands of this file on the exact clock, then quit");
    app.add_option("--audio-out", o.audioOut,
                   "Write the whole sound of the run to this WAV file (16-bit, 48 kHz, stereo) "
                   "instead of playing it");
}

// One error line, on the console (standard error) and in the log file once it is open.
int fail(int code, const std::string& message) {
    gridlock::Log::error("[Shell]: " + message);
    return code;
}

// Settings, screen, data folder, log file and preference store: everything outside the
// engine. Returns 0, or the exit code after a message; a bad flag stops before anything is
// written.
int openOutsideWorld(const AppOptions& o) {
    if (!o.assetsDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(o.assetsDir, ec))
            return fail(kBadFlag, "--assets: " + o.assetsDir + " is not a folder");
        gridlock::AssetFolder::set(o.assetsDir);
    }
    if (!o.settingsFile.empty()) {
        gridlock::Result<void> loaded = gridlock::Settings::load(o.settingsFile);
        if (!loaded) return fail(kBadInput, loaded.error());
    }
    gridlock::Result<void> screen = gridlock::Device::applyScreen(o.screen);
    if (!screen) return fail(kBadFlag, "--screen: " + screen.error());
    gridlock::Result<std::filesystem::path> folder = gridlock::DataFolder::open(o.dataDir);
    if (!folder) return fail(kBadInput, folder.error());
    gridlock::Log::openFile((folder.value() / kLogFileName).string());
    gridlock::Result<void> prefs = gridlock::Preferences::openInFolder(folder.value());
    if (!prefs) return fail(kBadInput, prefs.error());

    std::uint64_t seed =
        o.seedGiven ? o.seed
                    : (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
    gridlock::Random::global().setSeed(seed);
    gridlock::Log::info("[Shell]: Random seed " + std::to_string(seed));
    return 0;
}

// Physics, interface events and the scenes, on the engine just made; then the frame loop.
int runGame(gridlock::Engine& engine, const AppOptions& o,
            const std::function<int(gridlock::Engine&)>& loop) {
    gridlock::PhysicsWorld physics;
    std::shared_ptr<gridlock::DemoScene> demo;
    if (o.demo) {
        demo = gridlock::buildDemoScene();  // brings its own event system
        return loop(engine);
    }
    gridlock::Result<void> started = Kestrel::Content::StartGame(engine);
    if (!started) return fail(kBadInput, started.error());
    int code = loop(engine);
    // Writes handed to the save writer finish before the process ends.
    Kestrel::SaveController::WaitForWrites();
    return code;
}

int run(const AppOptions& o) {
    gridlock::LoopOptions loop;
    loop.screenshotAfter = o.screenshotAfter;
    loop.screenshotPath = o.screenshotPath;
    loop.quitAfter = o.quitAfter;

    if (o.headless && (o.screenshotAfter >= 0.0 || !o.screenshotPath.empty()))
        return fail(kBadFlag,
                    "--screenshot needs a window: drop --headless (add --offscreen to render "
                    "unseen)");
    if (int code = openOutsideWorld(o)) return code;
    std::unique_ptr<gridlock::AudioDevice> audio;
    if (!o.audioOut.empty()) {
        auto recording = gridlock::AudioDevice::record(o.audioOut);
        if (!recording) return fail(kBadInput, "--audio-out: " + recording.error());
        audio = std::move(recording).value();
    } else {
        audio = gridlock::AudioDevice::open(o.headless ? gridlock::AudioOutput::None
                                                       : gridlock::AudioOutput::System);
    }
    // A scenario is read whole before anything starts, and runs on the exact clock.
    std::unique_ptr<Kestrel::ScenarioRunner> scenario;
    if (!o.scenarioFile.empty()) {
        std::ifstream file(o.scenarioFile);
        if (!file) return fail(kBadInput, "--scenario: cannot read " + o.scenarioFile);
        scenario = std::make_unique<Kestrel::ScenarioRunner>();
        std::string error;
        if (!scenario->Load(file, error))
            return fail(kBadFlag, "--scenario " + o.scenarioFile + ": " + error);
    }
    auto makeEngine = [&scenario, &o, &audio] {
        auto engine =
            scenario || o.headless
                ? std::make_unique<gridlock::Engine>(std::make_unique<gridlock::ExactClock>())
                : std::make_unique<gridlock::Engine>();
        if (audio) audio->mixAlong(*engine);
        return engine;
    };

    if (o.headless) {
        auto engine = makeEngine();
        auto renderer = gridlock::Renderer::createNull();
        renderer->install(*engine);
        return runGame(*engine, o, [&](gridlock::Engine& e) {
            return scenario ? scenario->Run(e, std::cout, std::cerr)
                            : gridlock::runHeadless(e, loop);
        });
    }

    gridlock::WindowOptions wo;
    wo.width = gridlock::Screen::windowWidth();
    wo.height = gridlock::Screen::windowHeight();
    wo.allowOffscreen = o.offscreen;
    wo.forceOffscreen = o.offscreen;
    auto window = gridlock::Window::open(wo);
    if (!window) return fail(kBadInput, window.error());
    auto renderer = gridlock::Renderer::createGl();
    if (!renderer) return fail(kBadInput, "Cannot draw: " + renderer.error());
    gridlock::Log::info("[Shell]: " + renderer.value()->description() + ", video driver " +
                        window.value()->videoDriver());
    auto engine = makeEngine();
    renderer.value()->install(*engine);
    if (scenario) {
        gridlock::Window& w = *window.value();
        gridlock::Renderer& r = *renderer.value();
        scenario->SetDisplay({[&w, &r] {
                                  std::vector<gridlock::PointerEvent> ignored;  // the script plays
                                  (void)w.poll(ignored);
                                  w.swap();
                                  // No vsync offscreen: frames must not queue up unseen.
                                  if (w.offscreen()) r.finish();
                              },
                              [&r](const std::string& file) {
                                  gridlock::Result<void> saved = r.saveScreenshot(file);
                                  if (!saved)
                                      std::fprintf(stderr, "screenshot: %s\n",
                                                   saved.error().c_str());
                                  return saved.ok();
                              }});
        return runGame(*engine, o,
                       [&](gridlock::Engine& e) { return scenario->Run(e, std::cout, std::cerr); });
    }
    // A player at the window closes the test ads; headless and scripted runs let them close
    // by themselves.
    gridlock::AdSimulation::setClosesByItself(false);
    return runGame(*engine, o, [&](gridlock::Engine& e) {
        return gridlock::runWindowed(e, *window.value(), *renderer.value(), loop);
    });
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Gridlock"};
    AppOptions options;
    addFlags(app, options);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help and --version end the parse with a zero code: their text, as CLI11 writes it.
        if (e.get_exit_code() == 0) return app.exit(e);
        return fail(kBadFlag, e.what());
    }
    int code = run(options);
    gridlock::Preferences::close();
    gridlock::Log::closeFile();
    return code;
}
