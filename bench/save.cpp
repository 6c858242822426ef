// The save codec against the runtime's own binary formatter, side by side in one run: every
// golden save file, plus two made here that are shaped like a player's save late in the game
// (200 and 1,000 store records shared by the array and the list). The formatter runs on Mono
// through the save-format peer (tests/framework/peer/SaveFormatPeer.cs, compiled with mcs at
// start); each benchmark reports its figure beside ours ("dotnet_ns") and how many times
// faster ours is ("x_faster"). Both sides report the mean call of their fastest tenth of the
// calls timed, so that a busy machine does not tilt the figures. A summary follows the table.
//
//   --peer_ms=N    how long the peer times each operation of each file (default 1000)
//
// Without mcs and mono only our own figures are measured.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/save/nrbf_reader.h"
#include "framework/save/nrbf_writer.h"
#include "framework/save/save_hash.h"
#include "framework/support/run_process.h"

namespace {

namespace fs = std::filesystem;
using Kestrel::testing::onPath;
using Kestrel::testing::runProcess;

// The record the store keeps per product, with the texts a late save holds.
Kestrel::GlobalSaveData storeSave(int products) {
    Kestrel::GlobalSaveData data;
    data.buildId = "1.4.2";
    data.levelId = 143;
    Kestrel::SaveObjectListData list;
    data.saveObjects = std::vector<std::size_t>{};
    for (int i = 0; i < products; ++i) {
        std::string json = R"({"isUnlocked":)" + std::string(i % 3 ? "true" : "false") +
                           R"(,"rewardedVideoWatchedAmount":)" + std::to_string(1000 + i) +
                           R"(,"progress":0.)" + std::to_string(125 + i % 700) +
                           R"(,"skin":"car_)" + std::to_string(i) +
                           R"(","colour":"#ff8800","tier":)" + std::to_string(i % 5) + "}";
        data.containers.push_back(
            {Kestrel::saveNameHash("Store Product:car_" + std::to_string(i)), json, true, {}});
        data.saveObjects->push_back(static_cast<std::size_t>(i));
        list.items.emplace_back(static_cast<std::size_t>(i));
    }
    list.items.resize(std::bit_ceil(static_cast<std::size_t>(products)));
    list.size = products;
    list.version = products + 11;
    data.saveObjectsList = list;
    data.gameTime = 5123.25f;
    data.lastExitTime =
        Kestrel::SaveDateTime::fromParts(638461098452501234, Kestrel::SaveTimeKind::Local);
    data.lastFlushTime = 5120.0f;
    data.time = 5123.5f;
    return data;
}

struct SaveFile {
    std::string name;
    fs::path path;  // where the peer reads it
    std::vector<std::uint8_t> bytes;
    Kestrel::GlobalSaveData values;
    std::optional<double> dotnetDecodeNs, dotnetEncodeNs;
    double decodeNs = 0.0, encodeNs = 0.0;  // ours: the fastest slice of any run
};

// The peer compiled once, in a folder of its own that goes at the end of the run.
class Peer {
  public:
    Peer() {
        if (!onPath("mcs") || !onPath("mono")) {
            error_ = "mcs and mono are not on PATH (Debian packages mono-mcs, mono-runtime)";
            return;
        }
        std::string pattern = (fs::temp_directory_path() / "gridlock-bench-peer-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            error_ = "cannot make a folder for the peer";
            return;
        }
        dir_ = pattern;
        auto compiled = runProcess({"mcs", "-nologo", "-warnaserror+", "-optimize+",
                                    "-out:" + exe().string(), PEER_SOURCE});
        if (compiled.exitCode != 0)
            error_ =
                "compiling the peer failed: " + compiled.startError + compiled.out + compiled.err;
    }
    ~Peer() {
        std::error_code ignored;
        if (!dir_.empty()) fs::remove_all(dir_, ignored);
    }
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    const std::string& error() const { return error_; }
    const fs::path& dir() const { return dir_; }

    // Times the formatter on the file; false with the reason in error() when it failed.
    bool time(SaveFile& file, int millis) {
        auto run = runProcess(
            {"mono", exe().string(), "bench", file.path.string(), std::to_string(millis)});
        if (run.exitCode != 0) {
            error_ = file.name + ": the peer failed: " + run.startError + run.err;
            return false;
        }
        std::istringstream lines(run.out);
        std::string what;
        double ns = 0.0;
        while (lines >> what >> ns) {
            if (what == "decode") file.dotnetDecodeNs = ns;
            if (what == "encode") file.dotnetEncodeNs = ns;
        }
        return file.dotnetDecodeNs && file.dotnetEncodeNs;
    }

  private:
    fs::path exe() const { return dir_ / "Kestrel.Game.exe"; }
    fs::path dir_;
    std::string error_;
};

std::vector<std::uint8_t> readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Nanoseconds per iteration: the loop is cut into ten slices and the mean of the fastest is
// taken, as the peer measures the formatter, so that a busy machine in one slice counts on
// neither side.
template <class Body>
double timeLoop(benchmark::State& state, Body body) {
    using Clock = std::chrono::steady_clock;
    const benchmark::IterationCount slice = std::max<benchmark::IterationCount>(
        1, static_cast<benchmark::IterationCount>(state.max_iterations) / 10);
    double fastest = 0.0;
    benchmark::IterationCount done = 0;
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        body();
        if (++done < slice) continue;
        const Clock::time_point now = Clock::now();
        const double ns = std::chrono::duration<double, std::nano>(now - start).count() /
                          static_cast<double>(done);
        if (fastest == 0.0 || ns < fastest) fastest = ns;
        done = 0;
        start = now;
    }
    return fastest;
}

void keepFastest(double& fastest, double ns) {
    if (ns > 0.0 && (fastest == 0.0 || ns < fastest)) fastest = ns;
}

void report(benchmark::State& state, const SaveFile& file, double ours,
            const std::optional<double>& dotnet) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.bytes.size()));
    state.counters["file_bytes"] = static_cast<double>(file.bytes.size());
    if (dotnet && ours > 0.0) {
        state.counters["dotnet_ns"] = *dotnet;
        state.counters["x_faster"] = *dotnet / ours;
    }
}

void decode(benchmark::State& state, SaveFile* file) {
    std::string error;
    const double ns = timeLoop(state, [&] {
        Kestrel::SaveDecodeResult decoded = Kestrel::decodeGlobalSave(file->bytes);
        if (!decoded.ok()) error = decoded.error;
        benchmark::DoNotOptimize(decoded.data);
    });
    if (!error.empty()) return state.SkipWithError(error.c_str());
    keepFastest(file->decodeNs, ns);
    report(state, *file, ns, file->dotnetDecodeNs);
}

void encode(benchmark::State& state, SaveFile* file) {
    bool same = true;
    const double ns = timeLoop(state, [&] {
        Kestrel::SaveEncodeResult encoded = Kestrel::encodeGlobalSave(file->values);
        same = same && encoded.bytes == file->bytes;
        benchmark::DoNotOptimize(encoded.bytes.data());
    });
    if (!same) return state.SkipWithError("encoding does not give the file's bytes back");
    keepFastest(file->encodeNs, ns);
    report(state, *file, ns, file->dotnetEncodeNs);
}

void printSummary(const std::vector<SaveFile>& files) {
    constexpr double kTarget = 15.0;
    std::fprintf(stderr, "\n%-22s %9s %12s %12s\n", "file", "bytes", "decode x", "encode x");
    bool met = true, measured = false;
    for (const SaveFile& f : files) {
        auto ratio = [](const std::optional<double>& dotnet, double ours) {
            return dotnet && ours > 0.0 ? *dotnet / ours : 0.0;
        };
        const double d = ratio(f.dotnetDecodeNs, f.decodeNs);
        const double e = ratio(f.dotnetEncodeNs, f.encodeNs);
        if (d == 0.0 || e == 0.0) continue;
        measured = true;
        met = met && d >= kTarget && e >= kTarget;
        std::fprintf(stderr, "%-22s %9zu %11.1fx %11.1fx\n", f.name.c_str(), f.bytes.size(), d, e);
    }
    if (measured)
        std::fprintf(stderr, "every file at least %.0fx faster than the formatter: %s\n", kTarget,
                     met ? "yes" : "NO");
}

}  // namespace

int main(int argc, char** argv) {
    int peerMillis = 1000;
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--peer_ms=", 10) == 0)
            peerMillis = std::max(50, std::atoi(argv[i] + 10));
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;

    Peer peer;
    std::vector<SaveFile> files;
    std::vector<fs::path> fixtures;
    for (const fs::directory_entry& entry : fs::directory_iterator(SAVE_FIXTURE_DIR))
        if (entry.path().extension() == ".save") fixtures.push_back(entry.path());
    std::sort(fixtures.begin(), fixtures.end());
    for (const fs::path& path : fixtures) {
        SaveFile& fixture = files.emplace_back();
        fixture.name = path.filename().string();
        fixture.path = path;
        fixture.bytes = readFile(path);
    }
    for (int products : {200, 1000}) {
        SaveFile made;
        made.name = std::to_string(products) + " containers";
        made.bytes = Kestrel::encodeGlobalSave(storeSave(products)).bytes;
        if (!peer.dir().empty()) {
            made.path = peer.dir() / (std::to_string(products) + ".save");
            std::ofstream(made.path, std::ios::binary)
                .write(reinterpret_cast<const char*>(made.bytes.data()),
                       static_cast<std::streamsize>(made.bytes.size()));
        }
        files.push_back(std::move(made));
    }
    for (SaveFile& f : files) {
        Kestrel::SaveDecodeResult decoded = Kestrel::decodeGlobalSave(f.bytes);
        if (!decoded.ok()) {
            std::fprintf(stderr, "%s: %s\n", f.name.c_str(), decoded.error.c_str());
            return 1;
        }
        f.values = std::move(*decoded.data);
    }

    if (peer.error().empty()) {
        for (SaveFile& f : files)
            if (!peer.time(f, peerMillis)) break;
    }
    if (!peer.error().empty())
        std::fprintf(stderr, "No figures of the formatter: %s\n", peer.error().c_str());

    // Three runs each: the summary takes the fastest slice of any of them.
    for (SaveFile& f : files) {
        benchmark::RegisterBenchmark(("Decode/" + f.name).c_str(), decode, &f)->Repetitions(3);
        benchmark::RegisterBenchmark(("Encode/" + f.name).c_str(), encode, &f)->Repetitions(3);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary(files);
    return 0;
}
