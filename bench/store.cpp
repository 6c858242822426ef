// The store page, headless on the shipped content (logic only: the null renderer draws
// nothing): opening it the first time in a run (its cells, the preview renderer and the
// showcase's meshes are built then), opening it again, and one engine frame of the game with
// the page open and its live preview turning, against the same frame with the page closed
// (both count the heap allocations a frame makes).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <benchmark/benchmark.h>

#include "allocation_counter.h"
#include "headless_game.h"

#include "platform/core/log.h"
#include "store/store_controller.h"
#include "store/ui_store_page.h"

namespace {

namespace fs = std::filesystem;
using namespace Kestrel;
using Clock = std::chrono::steady_clock;

[[noreturn]] void Die(const std::string& why) {
    std::fprintf(stderr, "bench_store: %s\n", why.c_str());
    std::exit(1);
}

// The shipped game on a level in play, as a player who taps the cart button mid-level.
class StoreRig {
  public:
    StoreRig() {
        root_ = fs::temp_directory_path() / ("gridlock-bench-store-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "data");
        game_ = std::make_unique<bench::HeadlessGame>((root_ / "data").string(),
                                                      "wait 3\ntap 360 640\nwait 3\n");
        if (!game_->error().empty()) Die("the level did not start: " + game_->error());
    }
    ~StoreRig() {
        game_.reset();
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    void Frame() { game_->Frame(); }
    static Store::UIStorePage& Page() {
        Store::UIStorePage* page = Store::StoreController::StoreUI();
        if (!page) Die("the game has no store page");
        return *page;
    }
    // Opens the page; the seconds the call and the frame after it took on this thread.
    double Open() {
        const auto start = Clock::now();
        Store::StoreController::OpenStore();
        Frame();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!Page().IsPageDisplayed() || !Page().Preview3D()) Die("the store did not open");
        return seconds;
    }
    void Close() {
        Page().CloseButton();
        for (int i = 0; i < 120 && Page().IsPageDisplayed(); ++i)
            Frame();
        if (Page().IsPageDisplayed()) Die("the store did not close");
    }
    void Settle() {
        for (int i = 0; i < 90; ++i)
            Frame();  // the opening slide and the grid's layout pass are over
    }

  private:
    fs::path root_;
    std::unique_ptr<bench::HeadlessGame> game_;
};

StoreRig& Rig() {
    static StoreRig* rig = [] {
        gridlock::Log::setConsoleEnabled(false);
        return new StoreRig();
    }();
    return *rig;
}

void BM_OpenStoreFirstTime(benchmark::State& state) {
    Rig();  // the game boots outside the measured loop
    for (auto _ : state)
        state.SetIterationTime(Rig().Open());
    Rig().Settle();
    Rig().Close();
}
// Only the first opening of a run is a first time.
BENCHMARK(BM_OpenStoreFirstTime)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OpenStoreAgain(benchmark::State& state) {
    for (auto _ : state) {
        state.SetIterationTime(Rig().Open());
        state.PauseTiming();
        Rig().Settle();
        Rig().Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenStoreAgain)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// One frame, with the heap allocations it makes counted (a steady frame should make none).
void CountedFrames(benchmark::State& state) {
    std::uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        const std::uint64_t before = gridlock::bench::allocationCount();
        Rig().Frame();
        allocations += gridlock::bench::allocationCount() - before;
        ++frames;
    }
    state.counters["allocations_per_frame"] =
        static_cast<double>(allocations) / static_cast<double>(frames);
}

void BM_GameFrameStoreClosed(benchmark::State& state) {
    CountedFrames(state);
}
BENCHMARK(BM_GameFrameStoreClosed)->Unit(benchmark::kMicrosecond)->Iterations(2000);

void BM_GameFrameStoreOpen(benchmark::State& state) {
    Rig().Open();
    Rig().Settle();
    CountedFrames(state);
    Rig().Close();
}
BENCHMARK(BM_GameFrameStoreOpen)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
