#pragma once
// The desktop frame loop: window events in, one engine frame, swap; the shell keys
// (Escape: back or quit, F11: full screen, F12: screenshot); timed screenshots for tests.

#include <string>

namespace gridlock {

class Engine;
class Renderer;
class Window;

struct LoopOptions {
    // Save a screenshot once this many seconds (unscaled game time) have passed, then quit.
    double screenshotAfter = -1.0;
    std::string screenshotPath;  // also where F12 writes; empty: gridlock-<frame>.png
    double quitAfter = -1.0;     // seconds of unscaled game time; < 0: run until closed
};

// Returns the process exit code: 0 after a normal quit, 1 when drawing or the timed
// screenshot failed.
int runWindowed(Engine& engine, Window& window, Renderer& renderer, const LoopOptions& options);
// No window: frames on the engine's clock until quitAfter, or until SIGINT / SIGTERM.
int runHeadless(Engine& engine, const LoopOptions& options);

}  // namespace gridlock
