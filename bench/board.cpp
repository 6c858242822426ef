// The board headless, on the exact clock, with a 10 x 14 level of 21 cars:
//   BM_SteadyBoard         one engine frame while the level stands ready for a swipe, without
//                          a renderer (game logic only) and with the window's renderer and
//                          the interface planned through the null backend
//   BM_TwentyCarsDriveOff  one engine frame (game logic, tweens, routines and physics) while
//                          20 cars drive off at once and along the roads to their finish
//                          points; between rounds the level is replayed from the warm pools
// Both count the heap allocations a frame makes (expected in a steady frame: none), and the
// second the scene objects the rebuilds create (expected: none).

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "board/movable_controller.h"
#include "board/ui_touch_handler.h"
#include "content/game_start.h"
#include "content/scenario_runner.h"
#include "framework/save/save_controller.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game/level_objects_spawner.h"
#include "headless_game.h"
#include "platform/core/asset_folder.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/io/data_folder.h"
#include "platform/io/preference_store.h"
#include "platform/io/settings.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"

namespace {

namespace fs = std::filesystem;
using namespace Kestrel;

constexpr int kColumns = 10, kRows = 14, kDrivingCars = 20;

// Two cars in each column at the top, all facing the top road, and one parked car across the
// bottom row that no one moves, so that the level is never won and can be replayed.
std::string BenchLevel() {
    std::ostringstream cars;
    for (int x = 0; x < kColumns; ++x)
        for (int y : {0, 2})
            cars << "{\"kind\": \"car2\", \"position\": [" << x << ", " << y
                 << "], \"angle\": 0}, ";
    cars << "{\"kind\": \"car2\", \"position\": [1, 13], \"angle\": 90}";
    return "{\"size\": [" + std::to_string(kColumns) + ", " + std::to_string(kRows) +
           "], \"movableObjects\": [" + cars.str() + "], \"obstacles\": []}";
}

[[noreturn]] void Die(const std::string& why) {
    std::fprintf(stderr, "bench_board: %s\n", why.c_str());
    std::exit(1);
}

class BoardRig {
  public:
    BoardRig() {
        root_ = fs::temp_directory_path() / ("gridlock-bench-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        shipped_ = gridlock::AssetFolder::root();
        fs::copy(shipped_, root_ / "assets", fs::copy_options::recursive);
        fs::remove_all(root_ / "assets/levels");
        fs::create_directories(root_ / "assets/levels");
        std::ifstream kinds(shipped_ / "levels/database.json");
        std::string database((std::istreambuf_iterator<char>(kinds)),
                             std::istreambuf_iterator<char>());
        // The shipped kinds with one level of our own.
        const std::size_t list = database.find("\"levels\"");
        if (list == std::string::npos) Die("the shipped level database has no level list");
        database = database.substr(0, list) + "\"levels\": [\"bench.json\"]}";
        std::ofstream(root_ / "assets/levels/database.json") << database;
        std::ofstream(root_ / "assets/levels/bench.json") << BenchLevel();
        gridlock::AssetFolder::set(root_ / "assets");
        game_ = std::make_unique<bench::HeadlessGame>((root_ / "data").string(),
                                                      "wait 3\ntap 360 640\nwait 3\n");
        if (!game_->error().empty()) Die("the level did not start: " + game_->error());
        if (LevelObjectsSpawner::MovablesCount() != kDrivingCars + 1)
            Die("the bench level is not on the board");
    }

    ~BoardRig() {
        game_.reset();
        gridlock::AssetFolder::set(shipped_);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    void Frame() { game_->Frame(); }

    // With the renderer, every frame is planned (cameras, culling, batches, canvases) and
    // handed to the null backend, as a headless run of the game does.
    void SetRendering(bool on) { game_->SetRendering(on); }

    // Replays the level if cars are on their way, then lets everything come to rest: the
    // pop-in, the camera, the input switch.
    void StandStill() {
        if (CarsOnTheWay() > 0 || LevelObjectsSpawner::MovablesCount() != kDrivingCars + 1)
            Replay();
        for (int i = 0; i < 600 && !UITouchHandler::Enabled(); ++i)
            Frame();
        if (!UITouchHandler::Enabled()) Die("input did not come back on the standing board");
        for (int i = 0; i < 300; ++i)
            Frame();
    }

    // Swipes every car of the top two rows towards the top road in the same frame.
    void SwipeAll() {
        int swiped = 0;
        for (const auto& car : LevelObjectsSpawner::movables)
            if (car && car->Data() && car->Data()->position.y <= 2) {
                car->TryMove({0.f, 200.f});
                ++swiped;
            }
        if (swiped != kDrivingCars) Die("found " + std::to_string(swiped) + " cars to swipe");
    }

    int CarsOnTheWay() const {
        int driving = 0;
        for (const auto& car : LevelObjectsSpawner::movables)
            if (car && (car->isMoving || car->IsFinishing())) ++driving;
        return driving;
    }

    // Replays the level from the pools and waits until it stands again.
    void Replay() {
        GameController::ReplayLevel();
        for (int i = 0; i < 600 && (LevelController::isReplaying ||
                                    LevelObjectsSpawner::MovablesCount() != kDrivingCars + 1);
             ++i)
            Frame();
        for (int i = 0; i < 120; ++i)
            Frame();  // the pop-in settles and input comes back
        if (LevelObjectsSpawner::MovablesCount() != kDrivingCars + 1)
            Die("the replay did not rebuild the level");
    }

  private:
    fs::path root_;
    fs::path shipped_;
    std::unique_ptr<bench::HeadlessGame> game_;
};

// The game keeps static state for the run, so every benchmark shares one game (main makes
// it).
BoardRig* g_rig = nullptr;

void BM_SteadyBoard(benchmark::State& state) {
    BoardRig& rig = *g_rig;
    rig.StandStill();
    rig.SetRendering(state.range(0) != 0);
    rig.Frame();  // a first frame with or without the renderer warms what it keeps
    std::uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = gridlock::bench::allocationCount();
        rig.Frame();
        allocations += gridlock::bench::allocationCount() - before;
        ++frames;
    }
    rig.SetRendering(true);
    state.SetLabel(state.range(0) != 0 ? "renderer (null backend)" : "no renderer");
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_SteadyBoard)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_TwentyCarsDriveOff(benchmark::State& state) {
    BoardRig& rig = *g_rig;
    rig.StandStill();
    rig.SwipeAll();
    rig.Frame();
    if (rig.CarsOnTheWay() < kDrivingCars)
        Die("the swiped cars did not all drive towards the top road");

    std::uint64_t rebuildObjects = 0, allocations = 0, frames = 0;
    int rounds = 1;
    for (auto _ : state) {
        if (rig.CarsOnTheWay() == 0) {
            state.PauseTiming();
            const std::uint64_t before = gridlock::SceneObject::createdCount();
            rig.Replay();
            rebuildObjects += gridlock::SceneObject::createdCount() - before;
            rig.SwipeAll();
            ++rounds;
            state.ResumeTiming();
        }
        const std::uint64_t before = gridlock::bench::allocationCount();
        rig.Frame();
        allocations += gridlock::bench::allocationCount() - before;
        ++frames;
    }
    state.counters["rounds"] = rounds;
    state.counters["objects_created_by_rebuilds"] = static_cast<double>(rebuildObjects);
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_TwentyCarsDriveOff)->Unit(benchmark::kMicrosecond)->Iterations(3000);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    gridlock::Log::setConsoleEnabled(false);
    {
        BoardRig rig;
        g_rig = &rig;
        benchmark::RunSpecifiedBenchmarks();
        g_rig = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
