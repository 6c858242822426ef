// Encoding and decoding a full save: 200 save objects with ~60-byte JSON texts, shared by the
// array and the list (capacity 256).

#include <benchmark/benchmark.h>

#include <string>

#include "framework/save/nrbf_reader.h"
#include "framework/save/nrbf_writer.h"
#include "framework/save/save_hash.h"

namespace {

Kestrel::GlobalSaveData fullSave() {
    Kestrel::GlobalSaveData data;
    data.buildId = "1.4.2";
    data.levelId = 143;
    Kestrel::SaveObjectListData list;
    data.saveObjects = std::vector<std::size_t>{};
    for (int i = 0; i < 200; ++i) {
        std::string json = R"({"isUnlocked":true,"rewardedVideoWatchedAmount":)" +
                           std::to_string(1000 + i) + R"(,"x":1})";
        data.containers.push_back(
            {Kestrel::saveNameHash("Store Product:car_" + std::to_string(i)), json, true, {}});
        data.saveObjects->push_back(static_cast<std::size_t>(i));
        list.items.emplace_back(static_cast<std::size_t>(i));
    }
    list.items.resize(256);
    list.size = 200;
    list.version = 211;
    data.saveObjectsList = list;
    data.gameTime = 5123.25f;
    data.lastExitTime =
        Kestrel::SaveDateTime::fromParts(638461098452501234, Kestrel::SaveTimeKind::Local);
    data.lastFlushTime = 5120.0f;
    data.time = 5123.5f;
    return data;
}

void BM_EncodeSave(benchmark::State& state) {
    const Kestrel::GlobalSaveData data = fullSave();
    std::size_t bytes = 0;
    for (auto _ : state) {
        Kestrel::SaveEncodeResult encoded = Kestrel::encodeGlobalSave(data);
        bytes = encoded.bytes.size();
        benchmark::DoNotOptimize(encoded.bytes.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_EncodeSave);

void BM_DecodeSave(benchmark::State& state) {
    const Kestrel::SaveEncodeResult encoded = Kestrel::encodeGlobalSave(fullSave());
    for (auto _ : state) {
        Kestrel::SaveDecodeResult decoded = Kestrel::decodeGlobalSave(encoded.bytes);
        if (!decoded.ok()) state.SkipWithError(decoded.error.c_str());
        benchmark::DoNotOptimize(decoded.data->containers.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * encoded.bytes.size()));
}
BENCHMARK(BM_DecodeSave);

}  // namespace

BENCHMARK_MAIN();
