// Pointer routing headless: the topmost raycast target receives the press, clicks need the
// release on the same receiver, drags can be taken by a scroll view, submit clicks buttons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/ui/ui.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

// Records what reaches it, by name.
class Recorder : public Component, public PointerHandler {
  public:
    // The recorder holds a plain pointer to the test's log and does not own it, so the vector has
    // to outlive the component. Entries have the form "Front down", built from the object's name
    // when the event arrives, which makes both receiver and order checkable with one comparison.
    explicit Recorder(std::vector<std::string>* log) : log_(log) {}
    void onPointerDown(const PointerEvent&) override { log_->push_back(object().name() + " down"); }
    void onPointerDrag(const PointerEvent&) override { log_->push_back(object().name() + " drag"); }
    void onPointerUp(const PointerEvent&) override { log_->push_back(object().name() + " up"); }

  private:
    std::vector<std::string>* log_;
};

// Drives the real event system through the harness instead of calling handlers directly. Recorders
// and button callbacks append to the one shared log, so a test compares or clears that log between
// gestures.
class EventSystemTest : public ::testing::Test {
  protected:
    // Screen and reference resolution are both 1000 x 2000, which gives a canvas scale of 1.
    // Pointer positions and element rectangles can then be written in the same pixel units.
    void SetUp() override {
        Screen::setSize(1000, 2000);
        SceneObject::create("EventSystem")->addComponent<EventSystem>();
        canvas = makeCanvas("Canvas", 0);
    }
    // Any further canvas needs the same reference resolution, or its rectangles would no longer
    // coincide with pointer pixels. The scaler is used without a check because Canvas::create
    // supplies it on a screen-space canvas.
    Canvas* makeCanvas(const char* name, int sortOrder) {
        Canvas* c = Canvas::create(name, CanvasMode::ScreenSpace);
        c->object().getComponent<ReferenceScaler>()->setReferenceResolution({1000.f, 2000.f});
        c->setSortOrder(sortOrder);
        return c;
    }
    // A raycast image of the given rectangle (pixels) with a recorder.
    SceneObject* element(Transform& parent, const char* name, Rect r, bool record = true) {
        SceneObject* o = SceneObject::create(name, &parent);
        RectNode* n = o->addComponent<RectNode>();
        // With both anchors and the pivot at the lower-left corner, the anchored position is the
        // rectangle's lower-left corner and the size delta is its full size. Positions are
        // relative to the parent, with y growing upward.
        n->setAnchors({0, 0}, {0, 0});
        n->setPivot({0, 0});
        n->setSizeDelta({r.width, r.height});
        n->setAnchoredPosition({r.x, r.y});
        o->addComponent<Image>();
        if (record) o->addComponent<Recorder>(&log);
        return o;
    }
    // Built without a recorder, so that a button test sees only "click" entries and an empty log
    // means that no click happened.
    Button* button(Transform& parent, const char* name, Rect r) {
        SceneObject* o = element(parent, name, r, false);
        Button* b = o->addComponent<Button>();
        // The callback keeps the name as a raw pointer and reads it at click time. It must point
        // to text that outlives the button, as the string literals in these tests do.
        b->onClick().add([this, name] { log.push_back(std::string(name) + " click"); });
        return b;
    }

    std::vector<std::string> log;  // written by hooks: declared before the harness
    // Members are destroyed in reverse order, so the harness goes before the log and hooks that
    // run during its teardown still have a live vector to write to.
    testkit::Harness h;
    Canvas* canvas = nullptr;
};

TEST_F(EventSystemTest, PressGoesToTheTopmostTargetAndReleaseToTheSameReceiver) {
    element(canvas->transform(), "Back", {0, 0, 1000, 2000});
    element(canvas->transform(), "Front", {100, 100, 200, 200});
    // The point lies inside both rectangles. Front is the later sibling, so it is on top and Back
    // must record nothing.
    h.pointerDown({150, 150});
    // Front ends at 300 in both directions, so this drag and the release are over Back. They still
    // go to Front, because the press chose the receiver.
    h.pointerDrag({600, 600});
    h.pointerUp({600, 600});
    h.frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Front down", "Front drag", "Front up"}));
    log.clear();
    h.tap({500, 500});
    EXPECT_EQ(log, (std::vector<std::string>{"Back down", "Back up"}));
}

TEST_F(EventSystemTest, HigherSortOrderCanvasIsOnTopUntilItsInputIsSwitchedOff) {
    element(canvas->transform(), "Low", {0, 0, 1000, 2000});
    Canvas* top = makeCanvas("Top", 5);
    element(top->transform(), "High", {0, 0, 1000, 2000});
    // Both elements cover the whole screen, so only the sort orders, 5 against 0, decide. A tap
    // logs a press and a release; the first entry is enough to tell who was hit.
    h.tap({10, 10});
    EXPECT_EQ(log.front(), "High down");
    log.clear();
    top->setPointerInputEnabled(false);
    h.tap({10, 10});
    EXPECT_EQ(log.front(), "Low down");
}

// Label, Ghost and Hidden are later siblings than Back and cover the same area, so each would win
// the tap if its own reason for being skipped did not work.
TEST_F(EventSystemTest, SkipsNonTargetsGroupsThatLetThroughAndHiddenObjects) {
    element(canvas->transform(), "Back", {0, 0, 1000, 2000});
    SceneObject* label = element(canvas->transform(), "Label", {0, 0, 1000, 2000});
    label->getComponent<Image>()->setRaycastTarget(false);
    SceneObject* ghost = element(canvas->transform(), "Ghost", {0, 0, 1000, 2000});
    // The group is on the element itself, whose image remains a raycast target; the group alone
    // lets the pointer through.
    ghost->addComponent<TransparencyGroup>()->setBlocksPointer(false);
    SceneObject* hidden = element(canvas->transform(), "Hidden", {0, 0, 1000, 2000});
    hidden->setActive(false);
    h.tap({500, 500});
    EXPECT_EQ(log.front(), "Back down");
}

TEST_F(EventSystemTest, HandlerIsFoundAboveTheHitElement) {
    SceneObject* parent = element(canvas->transform(), "Parent", {0, 0, 500, 500});
    // Icon has a raycast image but no handler. The tap at (50, 50) hits it first and the search
    // then climbs to Parent, whose recorder gets both events.
    SceneObject* icon = element(parent->transform(), "Icon", {0, 0, 100, 100}, false);
    (void)icon;
    h.tap({50, 50});
    EXPECT_EQ(log, (std::vector<std::string>{"Parent down", "Parent up"}));
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhenReleasedOverItself) {
    button(canvas->transform(), "Play", {100, 100, 300, 100});
    h.tap({200, 150});
    EXPECT_EQ(log, (std::vector<std::string>{"Play click"}));
    log.clear();
    // The button covers x 100 to 400 and y 100 to 200, so the press is inside and the release at
    // (800, 1500) is far outside.
    h.pointerDown({200, 150});
    h.frames(1);
    h.pointerUp({800, 1500});  // released elsewhere
    h.frames(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, ButtonIgnoresClicksWhenNotInteractable) {
    Button* b = button(canvas->transform(), "Play", {100, 100, 300, 100});
    b->setInteractable(false);
    h.tap({200, 150});
    EXPECT_TRUE(log.empty());
    // The button's own flag is restored first, so the second silent tap can only be due to the
    // group's flag.
    b->setInteractable(true);
    b->object().addComponent<TransparencyGroup>()->setInteractable(false);
    h.tap({200, 150});
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, ButtonShowsItsPressedTintWhileHeld) {
    Button* b = button(canvas->transform(), "Play", {100, 100, 300, 100});
    Image* image = b->getComponent<Image>();
    h.pointerDown({200, 150});
    // The tint is compared after a frame has run, both for the press and for the release.
    h.frames(1);
    EXPECT_EQ(image->tint(), b->pressedTint());
    h.pointerUp({200, 150});
    h.frames(1);
    EXPECT_EQ(image->tint(), b->normalTint());
}

TEST_F(EventSystemTest, SubmitClicksAButtonFromCode) {
    Button* b = button(canvas->transform(), "Play", {100, 100, 300, 100});
    // Submitting needs neither a pointer nor a frame: the click is in the log when the call
    // returns. The result tells whether something handled it, hence false for an object without a
    // button.
    EXPECT_TRUE(EventSystem::current()->submit(b->object()));
    EXPECT_EQ(log, (std::vector<std::string>{"Play click"}));
    SceneObject* plain = SceneObject::create("Plain");
    EXPECT_FALSE(EventSystem::current()->submit(*plain));
}

TEST_F(EventSystemTest, DraggingAButtonInAScrollViewScrollsAndDoesNotClick) {
    SceneObject* view = element(canvas->transform(), "View", {0, 0, 1000, 1000}, false);
    auto* scroll = view->addComponent<ScrollView>();
    scroll->setViewport(view->getComponent<RectNode>());
    SceneObject* content = SceneObject::create("Content", &view->transform());
    RectNode* c = content->addComponent<RectNode>();
    // The content spans the view's width and hangs from its top edge. At 3000 high in a view of
    // 1000 it reaches from y = 1000 down to -2000, which leaves 2000 pixels to scroll.
    c->setAnchors({0, 1}, {1, 1});
    c->setPivot({0.5f, 1});
    c->setSizeDelta({0, 3000});
    scroll->setContent(c);
    // From the content's lower-left corner, which starts 2000 pixels below the screen.
    button(content->transform(), "Item", {100, 2500, 400, 200});
    // Item's bottom is at -2000 + 2500 = 500 and its top at 700, so the press lands on the button.
    h.pointerDown({200, 600});
    h.frames(1);
    h.pointerDrag({200, 900});
    h.frames(1);
    // The content has moved up 300 with the pointer, so Item now spans 800 to 1000 and the release
    // is still over it. The click is dropped because the scroll view took the drag, not because of
    // where the pointer ended.
    h.pointerUp({200, 900});
    h.frames(1);
    EXPECT_TRUE(log.empty());
    EXPECT_FLOAT_EQ(scroll->offset(), 300.f);
    // Scrolling stops at both ends.
    h.pointerDown({200, 500});
    // This asks for 4500 pixels more on top of 300, but the offset stops at 3000 - 1000 = 2000.
    // The normalized position runs the other way: 0 is the bottom end and 1 the top.
    h.pointerDrag({200, 5000});
    h.pointerUp({200, 5000});
    h.frames(1);
    EXPECT_FLOAT_EQ(scroll->offset(), 2000.f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.f);
    scroll->setVerticalNormalizedPosition(1.f);
    EXPECT_FLOAT_EQ(scroll->offset(), 0.f);
}

TEST_F(EventSystemTest, ClippedAwayContentIsNotHit) {
    SceneObject* view = element(canvas->transform(), "View", {0, 0, 500, 500}, false);
    view->addComponent<ClipRect>();
    element(view->transform(), "Inside", {0, 0, 1000, 1000});
    element(canvas->transform(), "Back", {0, 0, 1000, 2000});
    // Back was created after View and would cover it. Without this move the first tap would hit
    // Back and show nothing about clipping.
    canvas->transform().child(1)->setAsFirstSibling();  // Back below View
    h.tap({100, 100});
    EXPECT_EQ(log.front(), "Inside down");
    log.clear();
    h.tap({800, 800});  // inside "Inside" but outside its clip
    EXPECT_EQ(log.front(), "Back down");
}

TEST_F(EventSystemTest, WorldSpaceCanvasIsHitThroughTheMainCamera) {
    SceneObject* cam = SceneObject::create("Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0.f, 0.f, -10.f});
    cam->addComponent<Camera>();
    // The fixture's screen-space canvas is still present but holds no elements, so it cannot take
    // the taps meant for this one.
    Canvas* world = Canvas::create("World", CanvasMode::WorldSpace);
    world->transform().setLocalScale(glm::vec3(0.01f));
    world->node().setSizeDelta({400, 200});  // 4 x 2 world units round the origin
    SceneObject* panel = SceneObject::create("Panel", &world->transform());
    panel->addComponent<RectNode>()->stretchToParent();
    panel->addComponent<Image>();
    panel->addComponent<Recorder>(&log);
    h.tap({500, 1000});  // the screen centre looks at the origin
    EXPECT_EQ(log.front(), "Panel down");
    log.clear();
    // Close to the screen's corner the ray passes outside the 4 x 2 panel, so nothing is hit and
    // nothing is logged.
    h.tap({20, 20});
    EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace gridlock
