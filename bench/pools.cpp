// Cost of taking 1,000 members from a pool of 1,000 and giving them all back.

#include <benchmark/benchmark.h>

#include <vector>

#include "framework/pools/pools.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace Kestrel {
namespace {

// Has no behaviour of its own; it gives the typed pool a component type to hand out.
class Part : public gridlock::Component {};

constexpr int kMembers = 1000;

gridlock::Template partTemplate() {
    return gridlock::Template("Part", [](gridlock::SceneObject& root) {
        root.addComponent<Part>();
        // The child makes each member a small hierarchy, so switching a member on or off concerns
        // more than a single object.
        gridlock::SceneObject::create("mesh", &root.transform());
    });
}

void BM_TakeAndReturn1000(benchmark::State& state) {
    gridlock::Log::setConsoleEnabled(false);
    gridlock::Engine engine(std::make_unique<gridlock::ExactClock>(1.0 / 60.0));
    gridlock::SceneObject::create("Pools")->addComponent<PoolManager>();
    auto pool = PoolManager::AddPool(PoolSettings("parts", partTemplate(), kMembers, false));
    // Sized before timing starts, so that storing the pointers does not allocate inside the loop.
    std::vector<gridlock::SceneObject*> taken(kMembers);
    for (auto _ : state) {
        // Takes the full thousand before giving any back, so the pool cannot serve the loop by
        // handing out one free member again and again.
        for (int i = 0; i < kMembers; ++i)
            taken[static_cast<std::size_t>(i)] = pool->GetPooledObject(glm::vec3(1.f, 0.f, 2.f));
        // Deactivating a member is what returns it; there is no separate release call.
        for (gridlock::SceneObject* member : taken)
            member->setActive(false);
        benchmark::DoNotOptimize(taken.data());
    }
    // Read after the loop, so it can be compared with kMembers to see whether the pool kept its
    // size.
    state.counters["members"] = static_cast<double>(pool->pooledObjects.size());
}
BENCHMARK(BM_TakeAndReturn1000)->Unit(benchmark::kMicrosecond);

// The same through the generic pool, which hands back components.
void BM_TakeAndReturn1000Components(benchmark::State& state) {
    gridlock::Log::setConsoleEnabled(false);
    gridlock::Engine engine(std::make_unique<gridlock::ExactClock>(1.0 / 60.0));
    gridlock::SceneObject::create("Pools")->addComponent<PoolManager>();
    // Uses the same template and size as the untyped pool, so the two timings can be set side by
    // side. This one passes no position when taking a member.
    auto pool = PoolManager::AddPool<Part>(PoolSettings("parts", partTemplate(), kMembers, false));
    std::vector<Part*> taken(kMembers);
    for (auto _ : state) {
        for (int i = 0; i < kMembers; ++i)
            taken[static_cast<std::size_t>(i)] = pool->GetPooledComponent();
        // A component goes back to the pool through its owning object, which is the thing that
        // gets deactivated.
        for (Part* part : taken)
            part->object().setActive(false);
        benchmark::DoNotOptimize(taken.data());
    }
}
BENCHMARK(BM_TakeAndReturn1000Components)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Kestrel

BENCHMARK_MAIN();
