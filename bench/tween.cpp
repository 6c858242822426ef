// Cost of the tween scheduler: one frame with 10,000 running move tweens on the Frame list,
// against the same frame with the objects but no tweens, and the heap allocations per tick
// (counted by replacing the global allocator).

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "tween/tween.h"
#include "tween/tween_extensions.h"

namespace {
std::atomic<long long> g_allocations{0};
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer owns the allocator; allocations are not counted there (reported as -1).
constexpr bool kCounting = false;
#else
constexpr bool kCounting = true;
// The replacements below pair malloc with free themselves; the compiler cannot see that.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

namespace Kestrel {
namespace {

constexpr int kTweens = 10000;

void runFrames(benchmark::State& state, bool withTweens) {
    gridlock::Log::setConsoleEnabled(false);
    gridlock::Engine engine(std::make_unique<gridlock::ExactClock>(1.0 / 60.0));
    gridlock::SceneObject::create("Tweens")->addComponent<Tween>();
    Tween::Init(kTweens, 30, 0);
    std::vector<TweenCasePtr> cases;
    cases.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
        gridlock::SceneObject* o = gridlock::SceneObject::create("mover");
        if (withTweens)
            cases.push_back(
                TweenExtensions::DOMove(*o, glm::vec3(100.f, 0.f, static_cast<float>(i)), 1.0e6f)
                    ->SetEasing(Ease::Type::QuadOutIn));
    }
    engine.frame();  // first-frame hooks, first tick
    engine.frame();
    const long long before = g_allocations.load();
    long long frames = 0;
    for (auto _ : state) {
        engine.frame();
        ++frames;
    }
    const long long allocations = g_allocations.load() - before;
    state.counters["tweens"] = static_cast<double>(Tween::ActiveTweensCount(TweenType::Frame));
    state.counters["allocs_per_tick"] =
        !kCounting ? -1.0
        : frames   ? static_cast<double>(allocations) / static_cast<double>(frames)
                   : 0.0;
}

void BM_FrameWith10000MoveTweens(benchmark::State& state) {
    runFrames(state, true);
}
BENCHMARK(BM_FrameWith10000MoveTweens)->Unit(benchmark::kMicrosecond);

// The same frame without tweens: the difference is the Frame list's tick.
void BM_FrameWith10000ObjectsNoTweens(benchmark::State& state) {
    runFrames(state, false);
}
BENCHMARK(BM_FrameWith10000ObjectsNoTweens)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Kestrel

BENCHMARK_MAIN();
