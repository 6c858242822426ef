// The level solver: every shipped level solved for its fewest swipes (one iteration is the
// whole set), the open 10 x 14 board of 38 cars that clears with one swipe a car, and the
// hardest shipped level. Each reports the positions its search stored and the memory it held
// at its largest.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <benchmark/benchmark.h>

#include "game/level/level_loader.h"
#include "game/level/level_solver.h"
#include "platform/core/asset_folder.h"

namespace {

using namespace Kestrel;

const LevelDatabase& Shipped() {
    static const LevelDatabase db = [] {
        LevelDatabase d;
        if (auto error = LevelLoader::Load(gridlock::AssetFolder::root(), d)) {
            std::fprintf(stderr, "bench_levels: %s\n", error->message().c_str());
            std::exit(1);
        }
        return d;
    }();
    return db;
}

// The shipped kinds with one level of its own.
const Level& OpenBoard() {
    static const LevelDatabase db = [] {
        namespace fs = std::filesystem;
        const fs::path folder = fs::temp_directory_path() / "gridlock-bench-levels";
        fs::create_directories(folder / "levels");
        std::ifstream kinds(gridlock::AssetFolder::root() / LevelLoader::kDatabaseFile);
        std::stringstream text;
        text << kinds.rdbuf();
        std::string database = text.str();
        // Keep the kinds, list only the fixture.
        database = database.substr(0, database.find("\"levels\"")) + "\"levels\": [\"open.json\"]}";
        std::ofstream(folder / LevelLoader::kDatabaseFile) << database;
        fs::copy_file(BENCH_OPEN_BOARD, folder / "levels/open.json",
                      fs::copy_options::overwrite_existing);
        LevelDatabase d;
        if (auto error = LevelLoader::Load(folder, d)) {
            std::fprintf(stderr, "bench_levels: %s\n", error->message().c_str());
            std::exit(1);
        }
        fs::remove_all(folder);
        return d;
    }();
    return db.levels.front();
}

void Report(benchmark::State& state, std::size_t positions, std::size_t peakBytes) {
    state.counters["positions"] = static_cast<double>(positions);
    state.counters["peak_KiB"] = static_cast<double>(peakBytes) / 1024.0;
}

void BM_EveryShippedLevel(benchmark::State& state) {
    const LevelDatabase& db = Shipped();
    std::size_t positions = 0, peak = 0;
    for (auto _ : state) {
        positions = 0;
        for (const Level& level : db.levels) {
            LevelSolver::Result r = LevelSolver::Solve(level);
            if (r.verdict != LevelSolver::Verdict::Solved)
                state.SkipWithError("a level was not solved");
            positions += r.positions;
            peak = std::max(peak, r.peakBytes);
            benchmark::DoNotOptimize(r);
        }
    }
    state.counters["levels"] = static_cast<double>(db.levels.size());
    Report(state, positions, peak);
}
BENCHMARK(BM_EveryShippedLevel)->Unit(benchmark::kMillisecond);

void BM_OpenBoardOf38Cars(benchmark::State& state) {
    const Level& level = OpenBoard();
    LevelSolver::Result r;
    for (auto _ : state) {
        r = LevelSolver::Solve(level);
        benchmark::DoNotOptimize(r);
    }
    if (r.solution.Swipes() != 38) state.SkipWithError("the open board is not 38 swipes");
    Report(state, r.positions, r.peakBytes);
}
BENCHMARK(BM_OpenBoardOf38Cars)->Unit(benchmark::kMillisecond);

// The shipped level of the most swipes on the largest board.
void BM_HardestShippedLevel(benchmark::State& state) {
    const LevelDatabase& db = Shipped();
    const Level* hardest = nullptr;
    int most = -1;
    for (const Level& level : db.levels) {
        const int swipes = LevelSolver::Solve(level).solution.Swipes();
        if (level.size == glm::ivec2(10, 14) && swipes > most) {
            most = swipes;
            hardest = &level;
        }
    }
    if (!hardest) {
        state.SkipWithError("no 10 x 14 level");
        return;
    }
    LevelSolver::Result r;
    for (auto _ : state) {
        r = LevelSolver::Solve(*hardest);
        benchmark::DoNotOptimize(r);
    }
    state.SetLabel(hardest->name);
    state.counters["swipes"] = most;
    Report(state, r.positions, r.peakBytes);
}
BENCHMARK(BM_HardestShippedLevel)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
