// Fitting the interface to the device: tablet detection with the scaler's match, the shape of
// the game's screen in a window of any shape, and the safe panels following the safe area.

#include <gtest/gtest.h>

#include <cmath>

#include "framework/ui/notch_save_area.h"
#include "framework/ui/screen_shape.h"
#include "framework/ui/ui_controller.h"
#include "page_rig.h"
#include "platform/core/screen.h"
#include "platform/ui/reference_scaler.h"

namespace Kestrel::uitest {
namespace {

using gridlock::Rect;
using gridlock::Screen;

TEST(TabletDetection, ByAspectAndDiagonalSetsTheScalerMatch) {
    struct Case {
        int width, height;
        float dpi;
        float diagonal;
        bool tablet;
    };
    const Case cases[] = {
        {2048, 1536, 264.f, 9.70f, true},    // 4:3 tablet
        {1536, 2048, 264.f, 9.70f, true},    // the same, portrait
        {2400, 1080, 400.f, 6.58f, false},   // long phone: aspect 2.22
        {1200, 1000, 400.f, 3.91f, false},   // squarish but small
        {1700, 1000, 100.f, 19.72f, false},  // aspect exactly 1.7 is not below it
    };
    for (const Case& c : cases) {
        PageRig rig;
        Screen::setSize(c.width, c.height);
        Screen::setDpi(c.dpi);
        EXPECT_NEAR(UIController::GetDeviceDiagonalSizeInInches(), c.diagonal, 0.01f) << c.width;
        rig.start();
        EXPECT_EQ(UIController::IsTablet(), c.tablet) << c.width << "x" << c.height;
        ASSERT_NE(UIController::CanvasScaler(), nullptr);
        EXPECT_EQ(UIController::CanvasScaler()->match(), c.tablet ? 1.f : 0.f) << c.width;
    }
}

// A window the pages are laid out for keeps its own shape; a wider one gets the widest shape
// that is laid out for its size: a 3:4 tablet when that is big enough to count as one, else
// the squarest phone.
TEST(ScreenShape, WiderWindowsGetTheWidestShapeTheGameSupports) {
    constexpr float kPhone = 1.f / UIController::TABLET_MAX_ASPECT;
    struct Case {
        int width, height;
        float dpi;
        float aspect;  // 0: the window's own
    };
    const Case cases[] = {
        {720, 1280, 160.f, 0.f},    {1080, 2340, 420.f, 0.f},  // phones
        {800, 1280, 160.f, 0.f},    {900, 1280, 160.f, 0.f},   // tablets by size
        {768, 1024, 160.f, 0.f},    {1536, 2048, 264.f, 0.f},
        {1024, 1024, 160.f, 0.75f}, {1920, 1080, 160.f, 0.75f},  // wider than any tablet
        {2048, 1536, 264.f, 0.75f}, {1280, 720, 160.f, kPhone},  // a 540 x 720 tablet is small
        {540, 720, 160.f, kPhone},  {800, 1280, 400.f, kPhone},  // too small to be a tablet
        {1700, 1000, 100.f, 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " at " << c.dpi);
        const float own = static_cast<float>(c.width) / static_cast<float>(c.height);
        const float expected = c.aspect > 0.f ? c.aspect : own;
        EXPECT_FLOAT_EQ(ScreenShape::ForWindow(c.width, c.height, c.dpi), expected);
        // The screen of that shape counts as a tablet exactly when it is squarer than a phone.
        Screen::reset();
        Screen::setDpi(c.dpi);
        Screen::setSize(c.width, c.height);
        ScreenShape::Apply();
        EXPECT_EQ(UIController::GetTabletStage(), expected > kPhone + 1e-3f);
    }
    Screen::reset();
}

// The shape holds for the rest of the run: a resized window scales the screen and keeps it.
TEST(ScreenShape, AResizedWindowKeepsTheShapeItStartedWith) {
    Screen::reset();
    Screen::setSize(1920, 1080);
    ScreenShape::Apply();
    EXPECT_EQ(Screen::viewport(), (Rect{555.f, 0.f, 810.f, 1080.f}));
    Screen::setSize(600, 1000);
    EXPECT_EQ(Screen::viewport(), (Rect{0.f, 100.f, 600.f, 800.f}));
    Screen::reset();
}

struct SafeAreaRig {
    SafeAreaRig() {
        Screen::reset();
        Screen::setSize(1000, 2000);
        gridlock::Canvas* canvas =
            gridlock::Canvas::create("Main", gridlock::CanvasMode::ScreenSpace);
        panel = gridlock::SceneObject::create("Panel", &canvas->transform())
                    ->addComponent<gridlock::RectNode>();
        panel->setAnchors({0.1f, 0.2f}, {0.5f, 0.5f});
        area.safePanels = {panel};
    }
    ~SafeAreaRig() { Screen::reset(); }

    gridlock::testkit::Harness h;
    gridlock::RectNode* panel = nullptr;
    NotchSaveArea area;
};

// The upper-right anchor follows the safe area; the lower-left one is left as authored.
TEST(SafeArea, FirstRefreshMovesTheUpperRightAnchor) {
    SafeAreaRig rig;
    Screen::setSafeArea({0.f, 100.f, 1000.f, 1800.f});  // bars at both ends
    rig.area.Refresh();
    EXPECT_EQ(rig.panel->anchorMax(), glm::vec2(1.f, 0.95f));
    EXPECT_EQ(rig.panel->anchorMin(), glm::vec2(0.1f, 0.2f));
    EXPECT_EQ(rig.area.lastSafeArea, (Rect{0.f, 100.f, 1000.f, 1800.f}));
    EXPECT_EQ(rig.area.lastScreenSize, glm::ivec2(1000, 2000));
}

// Nothing changed: the panels are left alone (even when someone moved them meanwhile); a new
// size or a new safe area applies again.
TEST(SafeArea, RefreshAppliesOnlyWhenSomethingChanged) {
    SafeAreaRig rig;
    Screen::setSafeArea({0.f, 0.f, 1000.f, 1900.f});
    rig.area.Refresh();
    rig.panel->setAnchorMax({0.3f, 0.3f});
    rig.area.Refresh();
    EXPECT_EQ(rig.panel->anchorMax(), glm::vec2(0.3f, 0.3f));

    Screen::setSafeArea({0.f, 0.f, 1000.f, 1600.f});
    rig.area.Refresh();
    EXPECT_EQ(rig.panel->anchorMax(), glm::vec2(1.f, 0.8f));

    rig.panel->setAnchorMax({0.3f, 0.3f});
    Screen::setSize(2000, 2000);  // same safe area on a wider screen
    rig.area.Refresh();
    EXPECT_EQ(rig.panel->anchorMax(), glm::vec2(0.5f, 0.8f));
}

TEST(SafeArea, AxesNotFollowedSpanTheWholeScreen) {
    SafeAreaRig rig;
    rig.area.ConformY = false;
    Screen::setSafeArea({50.f, 100.f, 900.f, 1700.f});
    rig.area.Refresh();
    EXPECT_EQ(rig.panel->anchorMax().y, 1.f);
    EXPECT_EQ(rig.panel->anchorMax().x, 0.95f);

    rig.area.ConformX = false;
    rig.area.ApplySafeArea({50.f, 100.f, 900.f, 1700.f});
    EXPECT_EQ(rig.panel->anchorMax(), glm::vec2(1.f, 1.f));
}

TEST(SafeArea, NegativeAnchorsLeaveThePanelsAlone) {
    SafeAreaRig rig;
    rig.area.ApplySafeArea({-300.f, 0.f, 200.f, 2000.f});
    EXPECT_EQ(rig.panel->anchorMax(), glm::vec2(0.5f, 0.5f));
    EXPECT_EQ(rig.area.lastSafeArea, (Rect{-300.f, 0.f, 200.f, 2000.f}));
}

// The registry refreshes its own safe area with the pages, and on request.
TEST(SafeArea, TheRegistryRefreshesWithThePagesAndOnRequest) {
    PageRig rig;
    Screen::setSafeArea({0.f, 0.f, 720.f, 1152.f});
    gridlock::RectNode* panel = rig.shop->getComponent<gridlock::RectNode>();
    rig.controller->notchSaveArea.safePanels = {panel};
    rig.start();
    EXPECT_EQ(panel->anchorMax(), glm::vec2(1.f, 0.9f));

    Screen::setSafeArea({0.f, 0.f, 720.f, 1024.f});
    UIController::RefreshSafeAreas();
    EXPECT_EQ(panel->anchorMax(), glm::vec2(1.f, 0.8f));
}

}  // namespace
}  // namespace Kestrel::uitest
