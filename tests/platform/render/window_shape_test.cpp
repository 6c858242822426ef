// A real window under Xvfb (a 1920 x 1080 display of its own): a window taller than the display
// opens scaled down to fit it; a screen of fixed shape stays centred, with black bars, through
// full screen and live resizing; clicks map into it and clicks on the bars reach nothing.

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "child_process.h"
#include "platform/core/scene_object.h"
#include "platform/render/render.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

namespace fs = std::filesystem;

class WindowOnADisplay : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(dir);
        xvfb = std::make_unique<testkit::XvfbDisplay>("1920x1080x24", dir / "xvfb.txt");
        ASSERT_FALSE(xvfb->name().empty()) << "cannot start Xvfb";
        setenv("DISPLAY", xvfb->name().c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("WAYLAND_DISPLAY");
        h = std::make_unique<testkit::Harness>();
        auto w = Window::open({});  // 720 x 1280, as the game opens
        ASSERT_TRUE(w) << w.error();
        window = std::move(w).value();
        ASSERT_EQ(window->videoDriver(), "x11");
        auto r = Renderer::createGl();
        ASSERT_TRUE(r) << r.error();
        renderer = std::move(r).value();
        renderer->install(h->engine());
    }
    void TearDown() override {
        h.reset();
        renderer.reset();
        window.reset();
        xvfb.reset();
        fs::remove_all(dir);
    }

    // Frames, with the window's events, until the window has this size (false if it never did).
    bool frameUntilWindowIs(int width, int height) {
        for (int i = 0; i < 200; ++i) {
            std::vector<PointerEvent> ignored;
            window->poll(ignored);
            h->frames(1);
            window->swap();
            if (Screen::windowWidth() == width && Screen::windowHeight() == height) {
                h->frames(1);  // drawn at the new size
                return true;
            }
            SDL_Delay(10);
        }
        return false;
    }
    // The camera's green everywhere in the screen, black on the bars: probed along the middle
    // row and the top and bottom rows.
    void expectScreenInItsViewport() {
        const std::vector<std::uint8_t> px = renderer->readScreen();
        const int width = Screen::windowWidth(), height = Screen::windowHeight();
        ASSERT_EQ(px.size(),
                  static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u);
        const Rect v = Screen::viewport();
        for (int y : {1, height / 2, height - 2})
            for (int x = 1; x < width - 1; x += 7) {
                const bool inside =
                    v.x <= static_cast<float>(x) && static_cast<float>(x) < v.xMax() &&
                    v.y <= static_cast<float>(y) && static_cast<float>(y) < v.yMax();
                const std::size_t i =
                    (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                     static_cast<std::size_t>(x)) *
                    4u;
                ASSERT_EQ(px[i + 1], inside ? 255 : 0)
                    << "at " << x << "," << y << (inside ? " (screen)" : " (bar)");
                ASSERT_EQ(px[i], 0) << "at " << x << "," << y;
            }
    }

    fs::path dir = fs::temp_directory_path() / ("gridlock-window-" + std::to_string(getpid()));
    std::unique_ptr<testkit::XvfbDisplay> xvfb;
    std::unique_ptr<testkit::Harness> h;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(WindowOnADisplay, ATooTallWindowOpensScaledDownToTheDisplayKeepingItsShape) {
    EXPECT_EQ(window->drawableHeight(), 1080);
    EXPECT_EQ(window->drawableWidth(), 607);  // 720 x 1280 times 1080 / 1280
    EXPECT_EQ(Screen::windowWidth(), 607);
    EXPECT_EQ(Screen::windowHeight(), 1080);
    int x = -1, y = -1;
    SDL_GetWindowPosition(SDL_GL_GetCurrentWindow(), &x, &y);
    EXPECT_EQ(y, 0) << "the top stays on the display";
    EXPECT_EQ(x, (1920 - 607) / 2);
}

TEST_F(WindowOnADisplay, FullScreenAndLiveResizingKeepTheScreenCentredWithBars) {
    Screen::setFixedAspect(720.f / 1280.f);
    SceneObject* cam = SceneObject::create("Camera");
    cam->addComponent<Camera>()->setBackgroundColor(Color(0.f, 1.f, 0.f));
    h->frames(1);
    expectScreenInItsViewport();

    window->setFullscreen(true);
    ASSERT_TRUE(frameUntilWindowIs(1920, 1080))
        << Screen::windowWidth() << "x" << Screen::windowHeight();
    EXPECT_EQ(Screen::viewport(), (Rect{656.f, 0.f, 608.f, 1080.f}));
    expectScreenInItsViewport();

    window->setFullscreen(false);
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1200, 500);
    ASSERT_TRUE(frameUntilWindowIs(1200, 500))
        << Screen::windowWidth() << "x" << Screen::windowHeight();
    EXPECT_EQ(Screen::viewport(), (Rect{459.f, 0.f, 281.f, 500.f}));
    expectScreenInItsViewport();

    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 500, 1000);  // narrower: bars above and below
    ASSERT_TRUE(frameUntilWindowIs(500, 1000))
        << Screen::windowWidth() << "x" << Screen::windowHeight();
    EXPECT_EQ(Screen::viewport(), (Rect{0.f, 55.f, 500.f, 889.f}));
    expectScreenInItsViewport();
}

TEST_F(WindowOnADisplay, ClicksMapIntoTheScreenAndClicksOnTheBarsReachNothing) {
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1000, 500);
    ASSERT_TRUE(frameUntilWindowIs(1000, 500));
    Screen::setFixedAspect(0.5f);  // 250 x 500 from x = 375
    auto click = [](int x, int y, Uint32 type) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;  // SDL's window units: from the top-left corner
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    auto motion = [](int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    };
    std::vector<PointerEvent> events;
    click(400, 100, SDL_MOUSEBUTTONDOWN);
    motion(100, 100);  // off the screen, onto the left bar
    click(100, 100, SDL_MOUSEBUTTONUP);
    click(100, 200, SDL_MOUSEBUTTONDOWN);  // on the left bar
    motion(400, 200);
    click(400, 200, SDL_MOUSEBUTTONUP);
    window->poll(events);
    ASSERT_EQ(events.size(), 3u) << "the press on the bar, its move and its release are dropped";
    EXPECT_EQ(events[0].phase, PointerPhase::Down);
    EXPECT_EQ(events[0].position, glm::vec2(25.f, 400.f));
    EXPECT_EQ(events[1].phase, PointerPhase::Drag);
    EXPECT_EQ(events[1].position, glm::vec2(-275.f, 400.f));
    EXPECT_EQ(events[1].delta, glm::vec2(-300.f, 0.f));
    EXPECT_EQ(events[2].phase, PointerPhase::Up);
    EXPECT_EQ(events[2].position, glm::vec2(-275.f, 400.f));
}

}  // namespace
}  // namespace gridlock
