// Layout of rect nodes: anchors, pivots, sizes and anchored positions, on a screen-space
// canvas whose world space is screen pixels.

#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/ui/ui.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

// A 1000 x 2000 canvas unit space on a 1000 x 2000 screen (no scaling), so that canvas
// units and pixels coincide and corners can be checked by eye.
class RectNodeTest : public ::testing::Test {
  protected:
    // The refresh sizes the canvas immediately. Most checks here read corners without running a
    // frame and would otherwise depend on a size not yet applied.
    void SetUp() override {
        Screen::setSize(1000, 2000);
        canvas = Canvas::create("Canvas", CanvasMode::ScreenSpace);
        canvas->object().getComponent<ReferenceScaler>()->setReferenceResolution({1000.f, 2000.f});
        canvas->refresh();
    }
    // Leaves the node at its default anchors, pivot and size, so a test sets just what it is
    // about.
    RectNode* child(Transform& parent, const char* name = "Child") {
        return SceneObject::create(name, &parent)->addComponent<RectNode>();
    }
    testkit::Harness h;
    Canvas* canvas = nullptr;
};

TEST_F(RectNodeTest, CanvasCoversTheScreen) {
    // Corner 0 is the lower-left and corner 2 the upper-right, so these two are enough to describe
    // an unrotated rectangle.
    glm::vec3 c[4];
    canvas->node().worldCorners(c);
    EXPECT_EQ(glm::vec2(c[0]), glm::vec2(0.f, 0.f));
    EXPECT_EQ(glm::vec2(c[2]), glm::vec2(1000.f, 2000.f));
}

// One node's layout inputs with the rectangle they must produce. The expected rectangle starts at
// its lower-left corner, y growing upward.
struct PlacementCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Rect expected;  // screen pixels
};

TEST_F(RectNodeTest, PlacementFollowsAnchorsPivotAndSize) {
    // Stretched: the anchors span 1000 x 2000, the size delta makes that 900 x 1800, and centring
    // leaves 50 and 100 at the edges. Top strip: the anchor is at y = 2000 and the pivot on the
    // top edge, so the top is at 2000 - 40 = 1960 and the bottom at 1960 - 160 = 1800.
    const PlacementCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {200, 100},
         {0, 0},
         {400, 950, 200, 100}},
        {"offset from centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {200, 100},
         {30, -40},
         {430, 910, 200, 100}},
        {"bottom-left pivot at bottom-left anchor",
         {0, 0},
         {0, 0},
         {0, 0},
         {50, 60},
         {10, 20},
         {10, 20, 50, 60}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {300, 80}, {-5, -5}, {695, 1915, 300, 80}},
        {"stretched with margins",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-100, -200},
         {0, 0},
         {50, 100, 900, 1800}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, 160}, {0, -40}, {0, 1800, 1000, 160}},
        {"bottom button",
         {0.5f, 0},
         {0.5f, 0},
         {0.5f, 0},
         {600, 170},
         {0, 140},
         {200, 140, 600, 170}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Nodes from earlier cases stay on the canvas. They do not disturb later ones, since a
        // placement depends on the parent and not on siblings.
        RectNode* n = child(canvas->transform());
        n->setAnchors(c.anchorMin, c.anchorMax);
        n->setPivot(c.pivot);
        n->setSizeDelta(c.sizeDelta);
        n->setAnchoredPosition(c.anchored);
        glm::vec3 w[4];
        n->worldCorners(w);
        EXPECT_NEAR(w[0].x, c.expected.x, 1e-3f);
        EXPECT_NEAR(w[0].y, c.expected.y, 1e-3f);
        EXPECT_NEAR(w[2].x, c.expected.xMax(), 1e-3f);
        EXPECT_NEAR(w[2].y, c.expected.yMax(), 1e-3f);
        // Working out the placement must leave the stored anchored position exactly as it was set.
        EXPECT_EQ(n->anchoredPosition(), c.anchored);
    }
}

TEST_F(RectNodeTest, ChildrenFollowTheirParentWhenItResizesOrMovesItsPivot) {
    RectNode* parent = child(canvas->transform(), "Parent");
    parent->setSizeDelta({400, 400});
    RectNode* corner = child(parent->transform(), "Corner");
    corner->setAnchors({1, 1}, {1, 1});
    corner->setPivot({1, 1});
    corner->setSizeDelta({50, 50});
    // Corner is not touched again after this. The parent is centred at (500, 1000), so its new
    // upper-right corner is (500 + 300, 1000 + 100).
    parent->setSizeDelta({600, 200});
    glm::vec3 w[4];
    corner->worldCorners(w);
    EXPECT_EQ(glm::vec2(w[2]), glm::vec2(800.f, 1100.f));  // the parent's new top-right corner
    parent->setPivot({0.f, 0.f});  // the parent now hangs from its lower-left corner
    corner->worldCorners(w);
    // The parent's pivot stays at (500, 1000), which is now its lower-left corner, so the
    // upper-right one is (500 + 600, 1000 + 200).
    EXPECT_EQ(glm::vec2(w[2]), glm::vec2(1100.f, 1200.f));
    EXPECT_EQ(corner->anchoredPosition(), glm::vec2(0.f));
}

TEST_F(RectNodeTest, DirectTransformWritesBecomeTheAnchoredPosition) {
    RectNode* n = child(canvas->transform());
    n->setAnchors({0, 0}, {0, 0});
    n->setAnchoredPosition({100, 100});
    // As a tween or a re-parent keeping the world placement would do.
    n->transform().setLocalPosition({-200.f, -300.f, 7.f});
    // A local position is measured from the canvas's pivot at its centre, the anchored one from
    // the lower-left anchor. So x is 500 - 200 = 300 and y is 1000 - 300 = 700, while z passes
    // through unchanged.
    EXPECT_EQ(n->anchoredPosition3D(), glm::vec3(300.f, 700.f, 7.f));
    n->setSizeDelta({10, 10});  // a later layout keeps the adopted position
    EXPECT_EQ(n->transform().localPosition(), glm::vec3(-200.f, -300.f, 7.f));
}

TEST_F(RectNodeTest, SetSizeAccountsForStretchingAnchors) {
    RectNode* n = child(canvas->transform());
    n->setAnchors({0, 0}, {0.5f, 1});
    n->setSize({300, 300});
    EXPECT_EQ(n->size(), glm::vec2(300.f, 300.f));
    // The anchors already span 500 x 2000, and the size delta is what must be added to reach the
    // wanted size: 300 - 500 = -200 and 300 - 2000 = -1700.
    EXPECT_EQ(n->sizeDelta(), glm::vec2(-200.f, -1700.f));
}

// Shared by both scaler tests. A match of 0 follows the width ratio and 1 the height ratio; the
// test for fitting inside sets it only to show that it has no effect.
struct ScaleCase {
    const char* name;
    int width, height;
    float match;
    float expected;
};

TEST(ReferenceScaler, ScaleFactorMatchesWidthHeightOrBetween) {
    const ScaleCase cases[] = {
        {"phone, width", 720, 1280, 0.f, 720.f / 1080.f},
        {"phone, height", 720, 1280, 1.f, 1280.f / 1920.f},
        {"tablet, width", 1536, 2048, 0.f, 1536.f / 1080.f},
        {"tablet, height", 1536, 2048, 1.f, 2048.f / 1920.f},
        {"halfway is the geometric mean", 1080, 3840, 0.5f, std::sqrt(1.f * 2.f)},
        {"reference screen", 1080, 1920, 0.3f, 1.f},
    };
    // Used on its own, without a scene object or canvas, at its default reference of 1080 x 1920.
    ReferenceScaler s;
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        s.setMatch(c.match);
        // For the halfway case the ratios are 1 for the width and 3840 / 1920 = 2 for the height.
        // The blend gives sqrt(2), about 1.414, and not the plain average of 1.5.
        EXPECT_NEAR(s.scaleFactor(c.width, c.height), c.expected, 1e-5f);
    }
}

TEST(ReferenceScaler, FittingInsideShowsTheWholeReferenceOnAnyScreen) {
    const ScaleCase cases[] = {
        {"narrow phone: the width limits", 1080, 2340, 1.f, 1.f},
        {"tablet: the height limits", 1536, 2048, 0.f, 2048.f / 1920.f},
        {"landscape: the height limits", 1280, 720, 0.f, 720.f / 1920.f},
        {"reference screen", 1080, 1920, 0.5f, 1.f},
    };
    ReferenceScaler s;
    // The scale becomes the smaller of the two ratios, so neither side of the reference can leave
    // the screen. On the tablet these are 1536 / 1080 = 1.42 and 2048 / 1920 = 1.07, and the
    // height wins.
    s.setFitInside(true);
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(c.name);
        s.setMatch(c.match);  // not used
        EXPECT_NEAR(s.scaleFactor(c.width, c.height), c.expected, 1e-5f);
    }
}

TEST(ScreenCanvas, CanvasUnitsScaleToPixelsAndFollowTheScreen) {
    testkit::Harness h;
    Canvas* canvas = Canvas::create("Canvas", CanvasMode::ScreenSpace);  // 1080 x 1920, width
    // The harness's screen is 720 x 1280 here, so the scale is 720 / 1080 = 2/3 and the canvas
    // keeps its full reference size in its own units.
    canvas->refresh();
    EXPECT_NEAR(canvas->node().size().x, 1080.f, 1e-3f);
    EXPECT_NEAR(canvas->node().size().y, 1920.f, 1e-2f);
    RectNode* n = SceneObject::create("Box", &canvas->transform())->addComponent<RectNode>();
    n->setAnchors({1, 0}, {1, 0});
    n->setPivot({1, 0});
    n->setSizeDelta({540, 100});
    glm::vec3 w[4];
    n->worldCorners(w);
    EXPECT_NEAR(w[0].x, 360.f, 1e-3f);  // 540 units are half of the 720-pixel screen
    EXPECT_NEAR(w[0].y, 0.f, 1e-3f);
    Screen::setSize(1440, 2560);
    // The canvas has to be refreshed to take up the new screen size, as no frame runs here. The
    // scale is now 1440 / 1080 = 4/3, the box is 720 pixels wide, and its left edge is at 1440 -
    // 720.
    canvas->refresh();
    n->worldCorners(w);
    EXPECT_NEAR(w[0].x, 720.f, 1e-3f);
}

TEST(SafeAreaNode, AnchorsFollowTheScreenSafeArea) {
    testkit::Harness h;
    Screen::setSize(1000, 2000);
    Canvas* canvas = Canvas::create("Canvas", CanvasMode::ScreenSpace);
    canvas->object().getComponent<ReferenceScaler>()->setReferenceResolution({1000.f, 2000.f});
    SceneObject* o = SceneObject::create("Safe", &canvas->transform());
    RectNode* n = o->addComponent<RectNode>();
    o->addComponent<SafeArea>();
    // The component sets the anchors during a frame. With no inset given, the area is the full
    // screen and the anchors run from 0 to 1.
    h.frames(1);
    EXPECT_EQ(n->anchorMin(), glm::vec2(0.f));
    EXPECT_EQ(n->anchorMax(), glm::vec2(1.f));
    Screen::setSafeArea({0.f, 100.f, 1000.f, 1800.f});  // a notch at the top, a bar below
    h.frames(1);
    // Anchors are the area's edges divided by the screen size: 100 / 2000 = 0.05 below and (100 +
    // 1800) / 2000 = 0.95 above.
    EXPECT_EQ(n->anchorMin(), glm::vec2(0.f, 0.05f));
    EXPECT_EQ(n->anchorMax(), glm::vec2(1.f, 0.95f));
    glm::vec3 w[4];
    n->worldCorners(w);
    EXPECT_NEAR(w[2].y, 1900.f, 1e-3f);
}

}  // namespace
}  // namespace gridlock
