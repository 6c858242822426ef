// Frame time of the demo scene at 720 x 1280 with 300 boxes, 2 particle systems and 40
// interface elements: the whole engine frame, drawing included, on SDL's offscreen driver
// (software GL here), and the same frame on the null backend (culling, batching and
// canvas geometry without a GPU).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/demo_scene.h"

namespace {

const gridlock::DemoOptions kLoad{300, 2, 40};

// The argument is the shadow map size; 0 turns shadows off.
void frameWithGl(benchmark::State& state) {
    gridlock::Log::setConsoleEnabled(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    gridlock::WindowOptions o;
    o.forceOffscreen = true;
    auto window = gridlock::Window::open(o);
    if (!window) {
        state.SkipWithError(window.error().c_str());
        return;
    }
    auto renderer = gridlock::Renderer::createGl();
    if (!renderer) {
        state.SkipWithError(renderer.error().c_str());
        return;
    }
    {
        gridlock::Engine engine(std::make_unique<gridlock::ExactClock>());
        renderer.value()->install(engine);
        auto demo = gridlock::buildDemoScene(kLoad);
        if (state.range(0) > 0)
            gridlock::RenderSettings::setShadowMapSize(static_cast<int>(state.range(0)));
        else
            gridlock::RenderSettings::setShadowDistance(0.f);
        for (int i = 0; i < 10; ++i)
            engine.frame();
        for (auto _ : state) {
            engine.frame();
            renderer.value()->finish();
        }
        state.counters["draw_calls"] = renderer.value()->stats().drawCalls;
        state.counters["instances"] = renderer.value()->stats().meshInstances;
        state.SetLabel(renderer.value()->description());
    }
}
BENCHMARK(frameWithGl)->Arg(2048)->Arg(1024)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void frameWithNullBackend(benchmark::State& state) {
    gridlock::Log::setConsoleEnabled(false);
    gridlock::Screen::setSize(720, 1280);
    gridlock::Engine engine(std::make_unique<gridlock::ExactClock>());
    auto renderer = gridlock::Renderer::createNull();
    renderer->install(engine);
    auto demo = gridlock::buildDemoScene(kLoad);
    for (int i = 0; i < 10; ++i)
        engine.frame();
    for (auto _ : state)
        engine.frame();
    state.counters["draw_calls"] = renderer->stats().drawCalls;
}
BENCHMARK(frameWithNullBackend)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
