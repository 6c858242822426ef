// Frame cost of the engine core: hooks of many live components, and many waiting routines.

#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace gridlock {
namespace {

// Overrides the three hooks with empty bodies, so that the measured time is the engine's cost of
// reaching them and not work done inside.
class Empty : public Component {
  protected:
    void onFrame() override {}
    void onLateFrame() override {}
    void onPhysicsStep() override {}
};

class Waiter : public Component {
  public:
    // Never finishes: after each resumption it goes straight back to waiting, so the number of
    // waiting routines stays constant while the benchmark runs.
    Routine waitForever() {
        while (true)
            co_await nextFrame();
    }
};

void BM_FrameWithEmptyComponents(benchmark::State& state) {
    Log::setConsoleEnabled(false);
    Engine engine(std::make_unique<ExactClock>(1.0 / 60.0));
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i)
        SceneObject::create("o")->addComponent<Empty>();
    engine.frame();  // first-frame hooks
    for (auto _ : state)
        engine.frame();
    state.counters["components"] = static_cast<double>(engine.liveComponentCount());
}
BENCHMARK(BM_FrameWithEmptyComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_ResumeWaitingRoutines(benchmark::State& state) {
    Log::setConsoleEnabled(false);
    Engine engine(std::make_unique<ExactClock>(1.0 / 60.0));
    Waiter* w = SceneObject::create("w")->addComponent<Waiter>();
    const int count = static_cast<int>(state.range(0));
    // The routines all belong to one component, so raising the count adds routines without adding
    // components whose hooks would blur the figure.
    for (int i = 0; i < count; ++i)
        w->startRoutine(w->waitForever());
    // One untimed frame keeps any work done only on the first frame after the routines start out
    // of the measurement.
    engine.frame();
    for (auto _ : state)
        engine.frame();  // one component: the frame is the routine pass
    state.counters["routines"] = static_cast<double>(engine.routines().count());
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gridlock

BENCHMARK_MAIN();
