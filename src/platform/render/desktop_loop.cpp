#include "platform/render/desktop_loop.h"

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/application.h"
#include "platform/render/back_button.h"
#include "platform/render/renderer.h"
#include "platform/render/window.h"

namespace gridlock {

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) {
    g_stop = 1;
}

bool saveScreenshot(Renderer& renderer, const std::string& path) {
    Result<void> saved = renderer.saveScreenshot(path);
    if (!saved) {
        Log::error("[Shell]: " + saved.error());
        return false;
    }
    Log::info("[Shell]: Screenshot saved to " + path + " at frame " +
              std::to_string(Time::frameCount()));
    return true;
}

// Keeps the screen awake while the game asks it never to sleep; any other timeout leaves
// the choice to the system's own settings.
void applySleepTimeout(int& applied) {
    int wanted = Application::sleepTimeout();
    if (wanted == applied) return;
    applied = wanted;
    if (wanted == Application::kNeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

// Every way out of a loop goes through here: listeners get their last loss of focus while the
// engine is still whole.
int quit(int exitCode) {
    Application::notifyQuitting();
    return exitCode;
}

}  // namespace

int runWindowed(Engine& engine, Window& window, Renderer& renderer, const LoopOptions& options) {
    std::vector<PointerEvent> pointers;
    int appliedSleepTimeout = Application::sleepTimeout() - 1;  // forces the first apply
    while (true) {
        auto frameStart = std::chrono::steady_clock::now();
        pointers.clear();
        WindowInput input = window.poll(pointers);
        if (input.focusLost) Application::notifyFocus(false);
        if (input.focusGained) Application::notifyFocus(true);
        if (input.quit) return quit(0);
        if (input.back && !BackButton::press()) return quit(0);
        if (input.toggleFullscreen) window.setFullscreen(!window.fullscreen());
        for (const PointerEvent& e : pointers)
            engine.pushPointerEvent(e);

        engine.frame();
        if (renderer.failed()) {
            Log::error("[Shell]: Drawing stopped: " + renderer.error());
            return quit(1);
        }
        double now = Time::unscaledTime();
        if (input.screenshot) {
            std::string path = options.screenshotPath.empty()
                                   ? "gridlock-" + std::to_string(Time::frameCount()) + ".png"
                                   : options.screenshotPath;
            saveScreenshot(renderer, path);
        }
        if (options.screenshotAfter >= 0.0 && now >= options.screenshotAfter) {
            std::string path =
                options.screenshotPath.empty() ? "gridlock.png" : options.screenshotPath;
            return quit(saveScreenshot(renderer, path) ? 0 : 1);
        }
        if (options.quitAfter >= 0.0 && now >= options.quitAfter) return quit(0);
        if (Application::quitRequested()) return quit(0);
        window.swap();
        // Vsync holds a visible window back to the display's rate. An offscreen window has
        // none: without this wait its frames would queue up unseen faster than they are drawn,
        // and the next read of its pixels would wait for all of them.
        if (window.offscreen()) renderer.finish();
        applySleepTimeout(appliedSleepTimeout);
        // The target rate may ask for fewer frames than the display shows.
        const auto framePeriod =
            std::chrono::microseconds(1000000 / Application::targetFrameRate());
        std::this_thread::sleep_until(frameStart + framePeriod);
    }
}

int runHeadless(Engine& engine, const LoopOptions& options) {
    g_stop = 0;
    auto oldInt = std::signal(SIGINT, onSignal);
    auto oldTerm = std::signal(SIGTERM, onSignal);
    while (!g_stop && !Application::quitRequested()) {
        engine.frame();
        if (options.quitAfter >= 0.0 && Time::unscaledTime() >= options.quitAfter) break;
    }
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    return quit(0);
}

}  // namespace gridlock
