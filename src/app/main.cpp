// The game's entry point: command line, then a window (or none, headless), the renderer,
// the engine and the frame loop. Reusable pieces live in the engine layer; this file only
// wires them. New flags go in AppOptions and addFlags().

#include <CLI/CLI.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/desktop_loop.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"
#include "platform/ui/demo_scene.h"

namespace {

struct AppOptions {
    bool headless = false;
    std::string screen = "720x1280";
    bool demo = false;
    bool offscreen = false;
    double screenshotAfter = -1.0;
    std::string screenshotPath;
    double quitAfter = -1.0;
    int width = 720, height = 1280;  // parsed from screen
};

void addFlags(CLI::App& app, AppOptions& o) {
    app.add_flag("--headless", o.headless, "Run without window or sound, on the exact clock");
    app.add_option("--screen", o.screen, "Screen size WIDTHxHEIGHT in pixels (default 720x1280)");
    app.add_flag("--demo", o.demo, "Show the engine demo scene");
    app.add_flag("--offscreen", o.offscreen,
                 "Render into an invisible window (tests, screenshots)");
    app.add_option("--screenshot-after", o.screenshotAfter,
                   "Save a screenshot after this many seconds, then quit")
        ->check(CLI::NonNegativeNumber);
    app.add_option("--screenshot", o.screenshotPath, "Where screenshots go (PNG)");
    app.add_option("--quit-after", o.quitAfter, "Quit after this many seconds")
        ->check(CLI::NonNegativeNumber);
}

// A whole number of 1 to 5 digits, or -1.
int side(const std::string& s) {
    if (s.empty() || s.size() > 5) return -1;
    for (char ch : s)
        if (ch < '0' || ch > '9') return -1;
    return std::stoi(s);
}

// "WxH" with sides from 16 to 16384; false with a message otherwise.
bool parseScreen(AppOptions& o) {
    std::size_t x = o.screen.find('x');
    if (x != std::string::npos) {
        o.width = side(o.screen.substr(0, x));
        o.height = side(o.screen.substr(x + 1));
        if (o.width >= 16 && o.height >= 16 && o.width <= 16384 && o.height <= 16384) return true;
    }
    std::fprintf(stderr,
                 "--screen: expected WIDTHxHEIGHT with sides from 16 to 16384 (like 720x1280), "
                 "got \"%s\"\n",
                 o.screen.c_str());
    return false;
}

int run(const AppOptions& o) {
    gridlock::LoopOptions loop;
    loop.screenshotAfter = o.screenshotAfter;
    loop.screenshotPath = o.screenshotPath;
    loop.quitAfter = o.quitAfter;

    if (o.headless) {
        if (o.screenshotAfter >= 0.0 || !o.screenshotPath.empty()) {
            std::fprintf(stderr,
                         "--screenshot needs a window: drop --headless (add --offscreen "
                         "to render unseen)\n");
            return 2;
        }
        gridlock::Screen::setSize(o.width, o.height);
        gridlock::Engine engine(std::make_unique<gridlock::ExactClock>());
        auto renderer = gridlock::Renderer::createNull();
        renderer->install(engine);
        std::shared_ptr<gridlock::DemoScene> demo;
        if (o.demo) demo = gridlock::buildDemoScene();
        return gridlock::runHeadless(engine, loop);
    }

    gridlock::WindowOptions wo;
    wo.width = o.width;
    wo.height = o.height;
    wo.allowOffscreen = o.offscreen;
    wo.forceOffscreen = o.offscreen;
    auto window = gridlock::Window::open(wo);
    if (!window) {
        std::fprintf(stderr, "%s\n", window.error().c_str());
        return 1;
    }
    auto renderer = gridlock::Renderer::createGl();
    if (!renderer) {
        std::fprintf(stderr, "Cannot draw: %s\n", renderer.error().c_str());
        return 1;
    }
    gridlock::Log::info("[Shell]: " + renderer.value()->description() + ", video driver " +
                        window.value()->videoDriver());
    gridlock::Engine engine;
    renderer.value()->install(engine);
    std::shared_ptr<gridlock::DemoScene> demo;
    if (o.demo) demo = gridlock::buildDemoScene();
    int code = gridlock::runWindowed(engine, *window.value(), *renderer.value(), loop);
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Gridlock"};
    AppOptions options;
    addFlags(app, options);
    CLI11_PARSE(app, argc, argv);
    if (!parseScreen(options)) return 2;
    return run(options);
}
