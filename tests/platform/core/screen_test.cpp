// The game's screen inside its window: the centred viewport of a fixed shape, the mapping of
// window pixels to screen points, presses on the bars, and the camera's aspect.

#include <gtest/gtest.h>

#include "platform/core/camera.h"
#include "platform/core/screen.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

struct ScreenTest : testing::Test {
    testkit::Harness h;  // resets the screen
    ~ScreenTest() override { Screen::reset(); }
};

TEST_F(ScreenTest, AFixedShapeIsTheLargestCentredRectangleOfItInAnyWindow) {
    struct Case {
        int windowWidth, windowHeight;
        float aspect;
        Rect viewport;
    };
    const Case cases[] = {
        {720, 1280, 0.f, {0, 0, 720, 1280}},  // no shape: the whole window
        {1280, 720, 0.f, {0, 0, 1280, 720}},
        {720, 1280, 720.f / 1280.f, {0, 0, 720, 1280}},  // the window's own shape
        {1280, 720, 0.75f, {370, 0, 540, 720}},          // bars beside
        {1920, 1080, 0.75f, {555, 0, 810, 1080}},
        {1281, 720, 0.75f, {370, 0, 540, 720}},  // an odd pixel goes to the right bar
        {720, 1280, 0.75f, {0, 160, 720, 960}},  // bars above and below
        {1920, 1080, 720.f / 1280.f, {656, 0, 608, 1080}},
        {1, 1000, 0.75f, {0, 499, 1, 1}},  // never smaller than a pixel
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.windowWidth << "x" << c.windowHeight << " at " << c.aspect);
        Screen::setFixedAspect(c.aspect);
        Screen::setSize(c.windowWidth, c.windowHeight);
        EXPECT_EQ(Screen::viewport(), c.viewport);
        EXPECT_EQ(Screen::width(), static_cast<int>(c.viewport.width));
        EXPECT_EQ(Screen::height(), static_cast<int>(c.viewport.height));
        EXPECT_EQ(Screen::windowWidth(), c.windowWidth);
        EXPECT_EQ(Screen::windowHeight(), c.windowHeight);
        EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, c.viewport.width, c.viewport.height}));
    }
}

TEST_F(ScreenTest, SettingTheShapeRefitsTheWindowItHas) {
    Screen::setSize(1280, 720);
    Screen::setFixedAspect(0.75f);
    EXPECT_EQ(Screen::viewport(), (Rect{370, 0, 540, 720}));
    Screen::setFixedAspect(0.f);
    EXPECT_EQ(Screen::viewport(), (Rect{0, 0, 1280, 720}));
    Screen::setFixedAspect(-1.f);  // not a shape: the window's own
    EXPECT_EQ(Screen::fixedAspect(), 0.f);
    Screen::setFixedAspect(0.75f);
    Screen::reset();
    EXPECT_EQ(Screen::fixedAspect(), 0.f);
    EXPECT_EQ(Screen::viewport(), (Rect{0, 0, 720, 1280}));
}

TEST_F(ScreenTest, WindowPixelsMapToScreenPointsByTheViewportsCorner) {
    Screen::setFixedAspect(0.75f);
    Screen::setSize(1280, 720);
    EXPECT_EQ(Screen::windowToScreen({370.f, 0.f}), glm::vec2(0.f, 0.f));
    EXPECT_EQ(Screen::windowToScreen({640.f, 360.f}), glm::vec2(270.f, 360.f));
    EXPECT_EQ(Screen::screenToWindow({270.f, 360.f}), glm::vec2(640.f, 360.f));
    Screen::setSize(720, 1280);
    EXPECT_EQ(Screen::windowToScreen({360.f, 640.f}), glm::vec2(360.f, 480.f));
}

// A press on a bar is dropped; drags and releases pass (mapped), so a press that slides off
// the screen still ends where the finger was lifted.
TEST_F(ScreenTest, PressesOnTheBarsAreDroppedAndEveryOtherEventIsMapped) {
    Screen::setFixedAspect(0.75f);
    Screen::setSize(1280, 720);
    struct Case {
        PointerPhase phase;
        glm::vec2 window;
        bool passes;
        glm::vec2 screen;
    };
    const Case cases[] = {
        {PointerPhase::Down, {640, 360}, true, {270, 360}},
        {PointerPhase::Down, {370, 0}, true, {0, 0}},   // the screen's first pixel
        {PointerPhase::Down, {369.5f, 10}, false, {}},  // left bar
        {PointerPhase::Down, {910, 10}, false, {}},     // right bar: x 910 is past the screen
        {PointerPhase::Down, {909.5f, 719.5f}, true, {539.5f, 719.5f}},
        {PointerPhase::Down, {500, 720}, false, {}},  // above the screen
        {PointerPhase::Drag, {100, 360}, true, {-270, 360}},
        {PointerPhase::Up, {1200, 100}, true, {830, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.x << "," << c.window.y);
        PointerEvent e{c.phase, 3, c.window, {5.f, 6.f}};
        EXPECT_EQ(Screen::toScreenEvent(e), c.passes);
        if (!c.passes) continue;
        EXPECT_EQ(e.position, c.screen);
        EXPECT_EQ(e.delta, glm::vec2(5.f, 6.f));  // pixel for pixel: moves are not scaled
        EXPECT_EQ(e.pointerId, 3);
    }
}

TEST_F(ScreenTest, CamerasMeasureTheScreenNotTheWindow) {
    Camera* camera = SceneObject::create("camera")->addComponent<Camera>();
    Screen::setFixedAspect(0.75f);
    Screen::setSize(1920, 1080);
    EXPECT_EQ(camera->pixelWidth(), 810);
    EXPECT_EQ(camera->pixelHeight(), 1080);
    EXPECT_FLOAT_EQ(camera->aspect(), 0.75f);
    // The screen's centre is the view's axis.
    Ray ray = camera->screenPointToRay({405.f, 540.f});
    EXPECT_NEAR(glm::dot(ray.direction, camera->transform().forward()), 1.f, 1e-5f);
}

}  // namespace
}  // namespace gridlock
