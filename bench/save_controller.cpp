// ForceSave with 200 save objects. The main-thread part (every object's Flush and JSON text,
// and the snapshot handed to the writer) is what a frame pays; the writer thread's encoding
// and atomic file replacement are measured separately, end to end.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/save/save_system.h"
#include "platform/core/log.h"
#include "platform/io/data_folder.h"

namespace {

namespace fs = std::filesystem;

struct ProductRecord final : Kestrel::ISaveObject {
    bool isUnlocked = false;
    std::int32_t rewardedVideoWatchedAmount = 0;
    float progress = 0.f;
    void Flush() override {}
    template <class V>
    void fields(V& v) {
        v("isUnlocked", isUnlocked);
        v("rewardedVideoWatchedAmount", rewardedVideoWatchedAmount);
        v("progress", progress);
    }
};

constexpr int kObjects = 200;

// A data folder of its own, removed at the end.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "gridlock-bench-save-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        dir_ = pattern;
        ok_ = gridlock::DataFolder::open(dir_.string()).ok();
    }
    ~BenchFolder() {
        Kestrel::SaveController::WipeStatics();
        gridlock::DataFolder::close();
        if (!dir_.empty()) fs::remove_all(dir_);
    }
    bool ok() const { return ok_; }

  private:
    fs::path dir_;
    bool ok_ = false;
};

std::vector<ProductRecord*> LoadedSave() {
    Kestrel::SaveController::WipeStatics();
    Kestrel::SaveController::InitClear(0.f);
    std::vector<ProductRecord*> records;
    for (int i = 0; i < kObjects; ++i) {
        ProductRecord* record = Kestrel::SaveController::GetSaveObject<ProductRecord>(
            "Store Product:car_" + std::to_string(i));
        record->isUnlocked = i % 3 == 0;
        record->rewardedVideoWatchedAmount = 1000 + i;
        record->progress = 0.1f * static_cast<float>(i);
        records.push_back(record);
    }
    return records;
}

void BM_ForceSaveMainThread(benchmark::State& state) {
    gridlock::Log::setConsoleEnabled(false);
    BenchFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no data folder");
        return;
    }
    std::vector<ProductRecord*> records = LoadedSave();
    int tick = 0;
    for (auto _ : state) {
        // The writer's work from the previous round is not part of the main-thread cost.
        state.PauseTiming();
        Kestrel::SaveController::WaitForWrites();
        state.ResumeTiming();
        records[static_cast<std::size_t>(tick++ % kObjects)]->rewardedVideoWatchedAmount++;
        Kestrel::SaveController::ForceSave();
    }
    Kestrel::SaveController::WaitForWrites();
    gridlock::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_ForceSaveMainThread)->Unit(benchmark::kMicrosecond);

// The same main-thread work without the controller: flush and snapshot of the live save.
void BM_FlushAndSnapshot(benchmark::State& state) {
    Kestrel::GlobalSave save;
    save.Init(0.f);
    for (int i = 0; i < kObjects; ++i) {
        ProductRecord* record =
            save.GetSaveObject<ProductRecord>("Store Product:car_" + std::to_string(i));
        record->rewardedVideoWatchedAmount = 1000 + i;
        record->progress = 0.1f * static_cast<float>(i);
    }
    for (auto _ : state) {
        save.Flush();
        Kestrel::GlobalSaveData snapshot = save.Snapshot();
        benchmark::DoNotOptimize(snapshot.containers.data());
    }
}
BENCHMARK(BM_FlushAndSnapshot)->Unit(benchmark::kMicrosecond);

// Handing over and waiting for the file: encoding, temporary file, fsync, backup, rename.
void BM_ForceSaveToDisk(benchmark::State& state) {
    gridlock::Log::setConsoleEnabled(false);
    BenchFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no data folder");
        return;
    }
    LoadedSave();
    for (auto _ : state) {
        Kestrel::SaveController::ForceSave();
        Kestrel::SaveController::WaitForWrites();
    }
    gridlock::Log::setConsoleEnabled(true);
}
BENCHMARK(BM_ForceSaveToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
