// The SDL2 adapter of Window: the only file of the engine that includes SDL.

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/window.h"

namespace gridlock {

// Opens a window with an OpenGL context, keeps Screen in step with its drawable size, and turns
// SDL events into pointer events and input flags. Window::open fills an Impl step by step, and an
// early return destroys it, releasing just what had been made by then. The Impl also keeps what
// poll() must remember between calls: whether the mouse is held, where each pointer last was, and
// which finger owns which slot. Pointer positions are first converted to drawable pixels with a
// lower-left origin, then mapped by Screen.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoInitialised = false;
    SDL_Rect windowed{0, 0, 0, 0};  // the window's place before it went full screen
    glm::vec2 lastMouse{0.f};
    bool mouseDown = false;
    // Runs parallel to fingers: both grow together and neither shrinks, so one slot number indexes
    // both.
    std::vector<glm::vec2> lastFinger;  // by finger slot
    std::vector<SDL_FingerID> fingers;
    // Marks a slot whose finger has lifted. The slot stays in the list so that the others keep
    // their numbers.
    static constexpr SDL_FingerID kFree = -1;

    // The context goes before its window, and both go before the video system. The checks let a
    // partly opened window be torn down too.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Finds the slot of a finger, or -1 if it has none and add is false. With add, the lowest free
    // slot is taken before the list grows: if fingers A and B hold slots 0 and 1 and A lifts, B
    // keeps 1 and the next finger gets 0.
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

namespace {

// A window larger than the display's usable area (without panels and docks) opens scaled down
// to fit it, keeping its shape; it opens centred in that area.
struct Placement {
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = 0, height = 0;
};

// Fits the window plus its decoration into the usable area of display 0. Asking for 2000x1000 with
// 1000x800 usable and no decoration gives the scale min(0.5, 0.8) = 0.5, so the window is
// 1000x500, placed 0 across and 150 down from the area's corner. A window that already fits keeps
// its size. If the area cannot be read, the requested size is returned with SDL's own centring.
Placement placeOnDisplay(int width, int height, int decorationWidth, int decorationHeight) {
    Placement p{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return p;
    const int roomWidth = usable.w - decorationWidth;
    const int roomHeight = usable.h - decorationHeight;
    if (roomWidth > 0 && roomHeight > 0 && (width > roomWidth || height > roomHeight)) {
        const double scale = std::min(static_cast<double>(roomWidth) / width,
                                      static_cast<double>(roomHeight) / height);
        // At least one pixel, since an extreme shape could round down to zero.
        p.width = std::max(1, static_cast<int>(width * scale));
        p.height = std::max(1, static_cast<int>(height * scale));
    }
    // The position is that of the outer frame, so the decoration counts towards the centring.
    p.x = usable.x + std::max(0, (usable.w - p.width - decorationWidth) / 2);
    p.y = usable.y + std::max(0, (usable.h - p.height - decorationHeight) / 2);
    return p;
}

}  // namespace

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

Result<std::unique_ptr<Window>> Window::open(const WindowOptions& options) {
    auto impl = std::make_unique<Impl>();
    // SDL chooses its video driver during initialisation, so the hint has to come first.
    if (options.forceOffscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return Failure{std::string("Cannot start the video system: ") + SDL_GetError()};
    // Set only after success, so that the destructor does not shut down a video system that was
    // not started.
    impl->videoInitialised = true;
    const char* driverName = SDL_GetCurrentVideoDriver();
    std::string driver = driverName ? driverName : "";
    bool offscreen = driver == "offscreen" || driver == "dummy";
    // An invisible driver is accepted only if the caller allowed or forced it; otherwise the
    // program would run with nothing to see.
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
    // An offscreen window has no display to fit: it keeps the size asked for.
    Placement place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width, options.height};
    if (!offscreen) place = placeOnDisplay(options.width, options.height, 0, 0);
    for (const Attempt& a : attempts) {
        // Starts from SDL's defaults so that nothing set for the previous attempt carries over.
        // The attributes must be set before the window is created, because they help decide its
        // pixel format.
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
        impl->window = SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width,
                                        place.height, flags);
        if (!impl->window) {
            // Errors are collected over the attempts, so the final failure tells why each one was
            // refused.
            errors += std::string(" window: ") + SDL_GetError() + ";";
            continue;
        }
        impl->context = SDL_GL_CreateContext(impl->window);
        if (impl->context) break;
        errors += std::string(" GL ") + std::to_string(a.major) + "." + std::to_string(a.minor) +
                  ": " + SDL_GetError() + ";";
        // The next attempt needs a window made with its own attributes, so this one is dropped and
        // the pointer cleared.
        SDL_DestroyWindow(impl->window);
        impl->window = nullptr;
    }
    if (!impl->context) return Failure{"Cannot create an OpenGL context:" + errors};
    SDL_GL_MakeCurrent(impl->window, impl->context);
    if (options.vsync && !offscreen) SDL_GL_SetSwapInterval(1);
    if (!offscreen) {
        // The frame the window manager puts round the window must fit too.
        int top = 0, left = 0, bottom = 0, right = 0;
        // The border sizes can be asked for only once the window exists, which is why the
        // placement is worked out a second time. If they are unavailable or all zero, the first
        // placement stands.
        if (SDL_GetWindowBordersSize(impl->window, &top, &left, &bottom, &right) == 0 &&
            top + bottom + left + right > 0) {
            // Starts again from the size asked for, not from the first result, so the window is
            // not scaled down twice.
            Placement framed =
                placeOnDisplay(options.width, options.height, left + right, top + bottom);
            SDL_SetWindowSize(impl->window, framed.width, framed.height);
            // The placement gives the corner of the outer frame, while SDL positions the area
            // inside it; left and top make up the difference.
            SDL_SetWindowPosition(impl->window, framed.x + left, framed.y + top);
            place = framed;
        }
        if (place.width != options.width || place.height != options.height)
            Log::info("[Window]: " + std::to_string(options.width) + "x" +
                      std::to_string(options.height) +
                      " does not fit the display: the window opens at " +
                      std::to_string(place.width) + "x" + std::to_string(place.height));
    }

    std::unique_ptr<Window> w(new Window(std::move(impl)));
    w->offscreen_ = offscreen;
    w->driver_ = driver;
    // Screen gets a valid size even if the switch to full screen below does not happen.
    w->syncScreen();
    if (options.fullscreen) w->setFullscreen(true);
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
    // Uses drawable pixels, which on high-density displays can outnumber SDL's window units.
    Screen::setSize(drawableWidth(), drawableHeight());
}

glm::vec2 Window::toWindowPixel(float windowX, float windowY) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    // Scales window units to pixels, or leaves them alone if the window reports no size. With an
    // 800x600 window and a 1600x1200 drawable, the point (100, 50) becomes (200, 1200 - 100) =
    // (200, 1100).
    float sx = ww > 0 ? static_cast<float>(drawableWidth()) / static_cast<float>(ww) : 1.f;
    float sy = wh > 0 ? static_cast<float>(drawableHeight()) / static_cast<float>(wh) : 1.f;
    // SDL: origin top-left, y down. Ours: origin lower-left, y up.
    return {windowX * sx, static_cast<float>(drawableHeight()) - windowY * sy};
}

// Full screen is asked of the window manager; with none (a bare X server) that request
// changes nothing but SDL's idea of the size, and the game would draw into a window of the old
// size as if it were the display's. So the window is also made borderless and sized to the
// display by hand, which needs no window manager; leaving puts the windowed place back.
void Window::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    SDL_Window* window = impl_->window;
    if (on) {
        SDL_Rect bounds;
        // The display index is negative when SDL cannot tell; display 0 is used then. On failure
        // nothing has been changed yet, so the window just stays as it is.
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &bounds) != 0) {
            Log::warning(std::string("[Window]: Cannot change full screen: ") + SDL_GetError());
            return;
        }
        // Must be saved before the border, position and size change below, or leaving full screen
        // would restore the wrong place.
        SDL_GetWindowPosition(window, &impl_->windowed.x, &impl_->windowed.y);
        SDL_GetWindowSize(window, &impl_->windowed.w, &impl_->windowed.h);
        SDL_SetWindowBordered(window, SDL_FALSE);
        SDL_SetWindowPosition(window, bounds.x, bounds.y);
        SDL_SetWindowSize(window, bounds.w, bounds.h);
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            Log::warning(std::string("[Window]: Full screen without the window manager: ") +
                         SDL_GetError());
    } else {
        // Leaves full screen first, so that the border and the saved size and position are applied
        // to an ordinary window.
        SDL_SetWindowFullscreen(window, 0);
        SDL_SetWindowBordered(window, SDL_TRUE);
        SDL_SetWindowSize(window, impl_->windowed.w, impl_->windowed.h);
        SDL_SetWindowPosition(window, impl_->windowed.x, impl_->windowed.y);
    }
    // Set even if SDL refused the full-screen request, because the window has been resized by hand
    // and the next call has to be able to undo that.
    fullscreen_ = on;
    // Updates Screen at once instead of waiting for the size event to come through poll().
    syncScreen();
}

WindowInput Window::poll(std::vector<PointerEvent>& out) {
    WindowInput input;
    SDL_Event e;
    // Empties the whole queue. The flags in input sum up all events of this call, while pointer
    // events are appended to out in the order they arrived.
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
                // Key repeats are skipped, so holding F11 does not flip full screen again and
                // again.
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
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (!down && !impl_->mouseDown) break;  // its press was on a bar
                PointerEvent event{
                    down ? PointerPhase::Down : PointerPhase::Up, 0,
                    toWindowPixel(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                    glm::vec2(0.f)};
                if (!Screen::toScreenEvent(event)) break;
                // Movement since the last mouse event that was passed on. A press keeps a delta of
                // zero, so a new drag does not start with a jump from the place of the last
                // release.
                if (!down) event.delta = event.position - impl_->lastMouse;
                out.push_back(event);
                impl_->lastMouse = event.position;
                impl_->mouseDown = down;
                break;
            }
            case SDL_MOUSEMOTION: {
                // Motion counts only while the button is held; there are no hover events.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !impl_->mouseDown) break;
                PointerEvent event{
                    PointerPhase::Drag, 0,
                    toWindowPixel(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                    glm::vec2(0.f)};
                // The result is not checked, so a drag that has begun goes on being reported
                // wherever the mouse moves.
                Screen::toScreenEvent(event);
                // Measured from the previous event, not from the press: moving from (100, 100) to
                // (110, 95) gives (10, -5), and the next delta starts at (110, 95).
                event.delta = event.position - impl_->lastMouse;
                out.push_back(event);
                impl_->lastMouse = event.position;
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                     : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                              : PointerPhase::Drag;
                // Finger positions are normalised to the window, top-left origin.
                PointerEvent event{phase,
                                   0,
                                   {e.tfinger.x * static_cast<float>(drawableWidth()),
                                    (1.f - e.tfinger.y) * static_cast<float>(drawableHeight())},
                                   glm::vec2(0.f)};
                if (!Screen::toScreenEvent(event)) break;
                // Only a press may claim a slot, and only after its position has been accepted;
                // otherwise a rejected press would use one up.
                int slot = impl_->fingerSlot(e.tfinger.fingerId, phase == PointerPhase::Down);
                if (slot < 0) break;  // a finger whose press was on a bar
                auto s = static_cast<std::size_t>(slot);
                if (phase != PointerPhase::Down)
                    event.delta = event.position - impl_->lastFinger[s];
                // Pointer 0 is the mouse; fingers count from 1.
                event.pointerId = slot + 1;
                out.push_back(event);
                impl_->lastFinger[s] = event.position;
                // Freed after the release has been queued, so that event still carries the
                // finger's own id.
                if (phase == PointerPhase::Up) impl_->fingers[s] = Impl::kFree;
                break;
            }
            default:
                break;
        }
    }
    return input;
}

void Window::swap() {
    // Shows the finished back buffer. With vsync on, this call may wait for the display.
    SDL_GL_SwapWindow(impl_->window);
}

}  // namespace gridlock
