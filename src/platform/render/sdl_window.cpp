// The SDL2 adapter of Window: the only file of the engine that includes SDL.

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/window.h"

namespace gridlock {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoInitialised = false;
    glm::vec2 lastMouse{0.f};
    bool mouseDown = false;
    std::vector<glm::vec2> lastFinger;  // by finger slot
    std::vector<SDL_FingerID> fingers;
    static constexpr SDL_FingerID kFree = -1;

    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    int fingerSlot(SDL_FingerID id, bool add) {
        for (std::size_t i = 0; i < fingers.size(); ++i)
            if (fingers[i] == id) return static_cast<int>(i);
        if (!add) return -1;
        for (std::size_t i = 0; i < fingers.size(); ++i)
            if (fingers[i] == kFree) {
                fingers[i] = id;
                return static_cast<int>(i);
            }
        fingers.push_back(id);
        lastFinger.emplace_back(0.f);
        return static_cast<int>(fingers.size() - 1);
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

Result<std::unique_ptr<Window>> Window::open(const WindowOptions& options) {
    auto impl = std::make_unique<Impl>();
    if (options.forceOffscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Failure{std::string("Cannot start the video system: ") + SDL_GetError()};
    impl->videoInitialised = true;
    const char* driverName = SDL_GetCurrentVideoDriver();
    std::string driver = driverName ? driverName : "";
    bool offscreen = driver == "offscreen" || driver == "dummy";
    if (offscreen && !options.allowOffscreen && !options.forceOffscreen)
        return Failure{"No display found (SDL fell back to its invisible \"" + driver +
                       "\" video driver). Run on a display (set DISPLAY), or pass --headless to "
                       "run without a window, or --offscreen to render unseen."};

    // Desktop GL 3.3 core first, GLES 3.0 when that is refused.
    struct Attempt {
        int profile, major, minor;
    };
    const Attempt attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3},
                                {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
    std::string errors;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    for (const Attempt& a : attempts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
        impl->window =
            SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width, options.height, flags);
        if (!impl->window) {
            errors += std::string(" window: ") + SDL_GetError() + ";";
            continue;
        }
        impl->context = SDL_GL_CreateContext(impl->window);
        if (impl->context) break;
        errors += std::string(" GL ") + std::to_string(a.major) + "." + std::to_string(a.minor) +
                  ": " + SDL_GetError() + ";";
        SDL_DestroyWindow(impl->window);
        impl->window = nullptr;
    }
    if (!impl->context) return Failure{"Cannot create an OpenGL context:" + errors};
    SDL_GL_MakeCurrent(impl->window, impl->context);
    if (options.vsync && !offscreen) SDL_GL_SetSwapInterval(1);

    std::unique_ptr<Window> w(new Window(std::move(impl)));
    w->offscreen_ = offscreen;
    w->fullscreen_ = options.fullscreen;
    w->driver_ = driver;
    w->syncScreen();
    return w;
}

int Window::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

void Window::syncScreen() {
    Screen::setSize(drawableWidth(), drawableHeight());
}

glm::vec2 Window::toScreenPoint(float windowX, float windowY) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(ww) : 1.f;
    float sy = wh > 0 ? static_cast<float>(drawableHeight()) / static_cast<float>(wh) : 1.f;
    // SDL: origin top-left, y down. Ours: origin lower-left, y up.
    return {windowX * sx, static_cast<float>(drawableHeight()) - windowY * sy};
}

void Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning(std::string("[Window]: Cannot change full screen: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
    syncScreen();
}

WindowInput Window::poll(std::vector<PointerEvent>& out) {
    WindowInput input;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                input.quit = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    syncScreen();
                    input.resized = true;
                }
                // Only the last change of a batch matters: lost then regained is focused.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    input.focusGained = true;
                    input.focusLost = false;
                }
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    input.focusLost = true;
                    input.focusGained = false;
                }
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK)
                    input.back = true;
                if (e.key.keysym.sym == SDLK_F11) input.toggleFullscreen = true;
                if (e.key.keysym.sym == SDLK_F12) input.screenshot = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // Touches also arrive as synthetic mouse events; the finger events below
                // carry them already.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                    break;
                glm::vec2 p =
                    toScreenPoint(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                out.push_back({down ? PointerPhase::Down : PointerPhase::Up, 0, p,
                               down ? glm::vec2(0.f) : p - impl_->lastMouse});
                impl_->lastMouse = p;
                impl_->mouseDown = down;
                break;
            }
            case SDL_MOUSEMOTION: {
                if (e.motion.which == SDL_TOUCH_MOUSEID || !impl_->mouseDown) break;
                glm::vec2 p =
                    toScreenPoint(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                out.push_back({PointerPhase::Drag, 0, p, p - impl_->lastMouse});
                impl_->lastMouse = p;
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Finger positions are normalised to the window, top-left origin.
                glm::vec2 p(e.tfinger.x * static_cast<float>(drawableWidth()),
                            (1.f - e.tfinger.y) * static_cast<float>(drawableHeight()));
                int slot = impl_->fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (slot < 0) break;
                auto s = static_cast<std::size_t>(slot);
                PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                     : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                              : PointerPhase::Drag;
                glm::vec2 delta =
                    phase == PointerPhase::Down ? glm::vec2(0.f) : p - impl_->lastFinger[s];
                // Pointer 0 is the mouse; fingers count from 1.
                out.push_back({phase, slot + 1, p, delta});
                impl_->lastFinger[s] = p;
                if (phase == PointerPhase::Up) {
                    impl_->fingers[s] = Impl::kFree;
                }
                break;
            }
            default:
                break;
        }
    }
    return input;
}

void Window::swap() {
    SDL_GL_SwapWindow(impl_->window);
}

}  // namespace gridlock
