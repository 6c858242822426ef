#pragma once
// The desktop window (SDL2) with its OpenGL context. Its drawable is the Screen's window: the
// game's screen lies in it (see Screen). Mouse and touch input come out as pointer events in
// screen points (origin at the LOWER-left corner of the screen, y up); a press on the bars
// beside the screen is dropped. This is the one place where SDL's top-left window coordinates
// are converted. Keys the shell cares about (Escape, F11, F12) come out as flags.
//
// A window larger than the display's usable area opens scaled down to fit it, keeping its
// shape.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/pointer.h"
#include "platform/io/result.h"

namespace gridlock {

struct WindowOptions {
    std::string title = "Gridlock";
    int width = 720;
    int height = 1280;
    bool fullscreen = false;
    bool vsync = true;
    // Without a display SDL falls back to an invisible offscreen window. That is refused
    // (with advice) unless it was asked for: a game running unseen helps nobody.
    bool allowOffscreen = false;
    // Ask for the offscreen driver outright (render tests, screenshots).
    bool forceOffscreen = false;
};

struct WindowInput {
    bool quit = false;              // the window was closed
    bool back = false;              // Escape
    bool toggleFullscreen = false;  // F11
    bool screenshot = false;        // F12
    bool resized = false;
    bool focusGained = false;  // the window took the keyboard focus
    bool focusLost = false;    // the window lost it (another window, minimised)
};

class Window {
  public:
    // Opens the window and makes its GL context current (desktop GL 3.3 core, else GLES 3.0).
    static Result<std::unique_ptr<Window>> open(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Drains the window's events: pointer events are appended in screen points, and the
    // screen's window (Screen::setSize) follows the drawable.
    WindowInput poll(std::vector<PointerEvent>& pointerEvents);
    void swap();

    bool offscreen() const { return offscreen_; }
    const std::string& videoDriver() const { return driver_; }
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    int drawableWidth() const;
    int drawableHeight() const;

    // SDL's window coordinates (top-left origin, window units) to window pixels (lower-left
    // origin, drawable pixels).
    glm::vec2 toWindowPixel(float windowX, float windowY) const;

  private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    void syncScreen();

    std::unique_ptr<Impl> impl_;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    std::string driver_;
};

}  // namespace gridlock
