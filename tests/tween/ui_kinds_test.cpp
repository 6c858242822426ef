/*
 * Runs UI tweens against a small live scene and checks the properties they write. Each test builds
 * a fresh UiRig, starts a tween on one of its components, advances the rig's scheduler by a
 * counted number of ticks and reads the component back. Expected numbers follow from the start
 * values set in the rig's constructor, so changing one there shifts the results in the tests. The
 * later tests cover rounding, curves, shaking and what happens to a tween when its element goes
 * away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "scheduler_fixture.h"
#include "tween/tween_kinds_ui.h"

namespace Kestrel {
namespace {

using gridlock::Color;
using gridlock::SceneObject;
using testing::SchedulerRig;
namespace TE = TweenExtensions;

constexpr double kStep = 0.05;  // 20 frames a second: one second is 20 ticks

// A canvas with a panel (node, image, group), a row sized by its layout element and a label.
struct UiRig {
    // Declared first, so the scheduler rig exists before the constructor body builds the scene and
    // outlives the pointers below. Those are plain pointers that this struct never deletes; once a
    // test destroys an element, its pointer must not be used again.
    SchedulerRig rig{kStep};
    gridlock::RectNode* node = nullptr;
    gridlock::Image* image = nullptr;
    gridlock::TransparencyGroup* group = nullptr;
    gridlock::LayoutElement* layout = nullptr;
    gridlock::Text* text = nullptr;

    // These are the start values of the tweens. Fill amount and group alpha are left at their
    // defaults, which the tests expect to be 1: a fade to 0.2 has to read 0.6 halfway.
    UiRig() {
        gridlock::Canvas* canvas =
            gridlock::Canvas::create("Canvas", gridlock::CanvasMode::ScreenSpace);
        SceneObject* panel = SceneObject::create("Panel", &canvas->transform());
        node = panel->addComponent<gridlock::RectNode>();
        node->setSizeDelta({200.f, 100.f});
        node->setAnchoredPosition3D({10.f, 20.f, 0.f});
        image = panel->addComponent<gridlock::Image>(Color(0.2f, 0.4f, 0.6f, 1.f));
        group = panel->addComponent<gridlock::TransparencyGroup>();
        SceneObject* row = SceneObject::create("Row", &canvas->transform());
        row->addComponent<gridlock::RectNode>();
        layout = row->addComponent<gridlock::LayoutElement>();
        layout->setPreferredHeight(100.f);
        SceneObject* label = SceneObject::create("Label", &canvas->transform());
        label->addComponent<gridlock::RectNode>();
        text = label->addComponent<gridlock::Text>("Score", 10.f);
    }
};

// Flattened in the order r, g, b, a, so a failure reported at index 3 is the alpha.
std::vector<float> channels(Color c) {
    return {c.r, c.g, c.b, c.a};
}

void expectValues(const std::vector<float>& actual, const std::vector<float>& expected,
                  const std::string& what) {
    // Guards the indexing below. A fatal assertion leaves only this helper, so the calling test
    // carries on.
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << what << " [" << i << "]";
}

// Every operation over one second: halfway and at the end it has written the right value to
// the right property of the right element.
TEST(UiKinds, EachOperationAnimatesItsOwnProperty) {
    struct Case {
        const char* name;
        // Both functions are handed the rig instead of capturing it, because the table is built
        // before any rig exists.
        std::function<TweenCasePtr(UiRig&)> start;
        std::function<std::vector<float>(UiRig&)> read;
        // Halfway is the plain midpoint, as no easing is set: x going from 10 to 30 reads 20.
        std::vector<float> half, end;
    };
    const auto position = [](UiRig& u) {
        glm::vec3 p = u.node->anchoredPosition3D();
        return std::vector<float>{p.x, p.y, p.z};
    };
    const auto size = [](UiRig& u) {
        glm::vec2 s = u.node->size();
        return std::vector<float>{s.x, s.y};
    };
    // Scaling is relative to the start size: 200 x 100 times 3 ends at 600 x 300, with 400 x 200
    // halfway.
    const Case cases[] = {
        {"DOAnchoredPosition 2D on the node",
         [](UiRig& u) { return TE::DOAnchoredPosition(*u.node, glm::vec2(30, 60), 1.f); },
         position,
         {20, 40, 0},
         {30, 60, 0}},
        {"DOAnchoredPosition 3D through the image",
         [](UiRig& u) { return TE::DOAnchoredPosition(*u.image, glm::vec3(30, 60, -10), 1.f); },
         position,
         {20, 40, -5},
         {30, 60, -10}},
        {"DOSize uses x and y",
         [](UiRig& u) { return TE::DOSize(*u.node, glm::vec3(400, 300, 99), 1.f); },
         size,
         {300, 200},
         {400, 300}},
        {"DOSizeScale through the image",
         [](UiRig& u) { return TE::DOSizeScale(*u.image, 3.f, 1.f); },
         size,
         {400, 200},
         {600, 300}},
        {"DOPreferredHeight sizes the node",
         [](UiRig& u) { return TE::DOPreferredHeight(*u.layout, 300.f, 1.f); },
         [](UiRig& u) {
             // Reads the layout element and its node together, so the test fails if the preferred
             // height changes without resizing the node.
             return std::vector<float>{u.layout->preferredHeight(),
                                       u.layout->getComponent<gridlock::RectNode>()->size().y};
         },
         {200, 200},
         {300, 300}},
        {"DOColor blends all four channels",
         [](UiRig& u) { return TE::DOColor(*u.image, Color(1, 0, 0, 0), 1.f); },
         [](UiRig& u) { return channels(u.image->color()); },
         {0.6f, 0.2f, 0.3f, 0.5f},
         {1, 0, 0, 0}},
        {"DOFade on a graphic changes alpha only",
         [](UiRig& u) { return TE::DOFade(*u.image, 0.f, 1.f); },
         [](UiRig& u) { return channels(u.image->color()); },
         {0.2f, 0.4f, 0.6f, 0.5f},
         {0.2f, 0.4f, 0.6f, 0.f}},
        {"DOFillAmount",
         [](UiRig& u) { return TE::DOFillAmount(*u.image, 0.f, 1.f); },
         [](UiRig& u) { return std::vector<float>{u.image->fillAmount()}; },
         {0.5f},
         {0.f}},
        {"DOFontSize with an int",
         [](UiRig& u) { return TE::DOFontSize(*u.text, 20, 1.f); },
         [](UiRig& u) { return std::vector<float>{u.text->fontSize()}; },
         {15},
         {20}},
        {"DOFontSize with a float ends unrounded",
         [](UiRig& u) { return TE::DOFontSize(*u.text, 20.5f, 1.f); },
         [](UiRig& u) { return std::vector<float>{u.text->fontSize()}; },
         {15},
         {20.5f}},
        {"DOFade on a transparency group",
         [](UiRig& u) { return TE::DOFade(*u.group, 0.2f, 1.f); },
         [](UiRig& u) { return std::vector<float>{u.group->alpha()}; },
         {0.6f},
         {0.2f}},
    };
    for (const Case& c : cases) {
        // A new rig for each case, or the end value of one tween would become the start of the
        // next.
        UiRig u;
        TweenCasePtr t = c.start(u);
        // Fatal, since the next check dereferences the pointer; a failure here also skips the
        // remaining cases.
        ASSERT_TRUE(t) << c.name;
        EXPECT_TRUE(t->parentObject) << c.name << ": belongs to the element's object";
        u.rig.h.frames(10);
        expectValues(c.read(u), c.half, std::string(c.name) + " halfway");
        u.rig.h.frames(10);
        EXPECT_TRUE(t->isCompleted) << c.name;
        expectValues(c.read(u), c.end, std::string(c.name) + " at the end");
    }
}

// 10 -> 20 and 20 -> 10 at eased progress 0.55: 15.5 and 14.5 both truncate toward zero,
// which rounding would not give.
TEST(UiKinds, FontSizesTruncateTowardZero) {
    struct Case {
        float from;
        int to;
        float at055;
    };
    // The falling case tells truncating the result from truncating the distance travelled: 20 -
    // 5.5 = 14.5 gives 14, while 20 - 5 would give 15.
    for (const Case& c : {Case{10, 20, 15}, Case{20, 10, 14}}) {
        UiRig u;
        u.text->setFontSize(c.from);
        TweenCasePtr whole = TE::DOFontSize(*u.text, c.to, 1.f);
        // 11 ticks of 0.05 s are 0.55 of the one-second tween.
        u.rig.h.frames(11);
        EXPECT_FLOAT_EQ(u.text->fontSize(), c.at055) << c.from << " to " << c.to;
        // Stopped at 0.55, this tween would otherwise still be writing the font size while the
        // second one runs on the same text.
        whole->Kill();
        u.rig.h.frames(1);

        u.text->setFontSize(c.from);
        // The cast selects the float overload, which also truncates on the way; only its end value
        // may keep a fraction.
        TE::DOFontSize(*u.text, static_cast<float>(c.to), 1.f);
        u.rig.h.frames(11);
        EXPECT_FLOAT_EQ(u.text->fontSize(), c.at055) << "float kind " << c.from;
    }
}

TEST(UiKinds, GraphicFadeKeepsAColourChangedMeanwhile) {
    UiRig u;
    TE::DOFade(*u.image, 0.f, 1.f);
    u.rig.h.frames(5);
    // Passes the current alpha back in, so only red, green and blue change. A fade that had stored
    // the whole starting colour would bring back 0.2, 0.4, 0.6.
    u.image->setColor(Color(1.f, 1.f, 1.f, u.image->alpha()));
    u.rig.h.frames(5);
    expectValues(channels(u.image->color()), {1, 1, 1, 0.5f}, "red, green, blue read back");
}

// The curve is read at the raw progress, the easing sets the pace: with QuadIn, halfway the
// eased progress is 0.25 while the curve (here c(t) = t) gives 0.5.
TEST(UiKinds, VerticalOffsetCurveUsesTheRawProgress) {
    UiRig u;
    u.node->setAnchoredPosition({0.f, 0.f});
    TweenCasePtr t = TE::DOAnchoredPositionWithVerticalOffset(
                         *u.node, {100.f, 100.f}, gridlock::Curve::linear(0, 0, 1, 1), 1.f)
                         ->SetEasing(Ease::Type::QuadIn);
    u.rig.h.frames(10);
    EXPECT_NEAR(u.node->anchoredPosition().x, 25.f, 1e-3f);
    // 100 x 0.25 eased x 0.5 from the curve is 12.5; reading the curve at the eased progress would
    // give 6.25.
    EXPECT_NEAR(u.node->anchoredPosition().y, 12.5f, 1e-3f);
    u.rig.h.frames(10);
    EXPECT_EQ(u.node->anchoredPosition(), glm::vec2(100.f, 100.f));
}

TEST(UiKinds, AnchoredShakeStaysWithinTheGrowingMagnitudeAndComesBack) {
    UiRig u;
    const glm::vec2 start = u.node->anchoredPosition();
    TweenCasePtr t = TE::DOAnchoredPositionShake(*u.node, 5.f, 1.f);
    float largest = 0.f;
    // Stops one tick short of the end, because tick 20 puts the node back. The limit grows with
    // time: 2.5 at tick 10, 4.75 at tick 19.
    for (int i = 1; i <= 19; ++i) {
        u.rig.h.frames(1);
        const float distance = glm::length(u.node->anchoredPosition() - start);
        EXPECT_LE(distance, 5.f * static_cast<float>(i) / 20.f + 1e-4f) << "tick " << i;
        largest = std::max(largest, distance);
    }
    // Without this, a node that never moved would pass every limit above.
    EXPECT_GT(largest, 0.5f) << "it shakes";
    u.rig.h.frames(1);
    EXPECT_TRUE(t->isCompleted);
    // Compared exactly: the last tick must restore the start position, not merely come close.
    EXPECT_EQ(u.node->anchoredPosition(), start);
}

TEST(UiKinds, ADestroyedElementKillsItsCaseSilently) {
    UiRig u;
    bool completed = false;
    TweenCasePtr t =
        TE::DOColor(*u.image, Color::black(), 1.f)->OnComplete([&] { completed = true; });
    // Lets the tween get under way first, so the destruction hits a running case.
    u.rig.h.frames(5);
    gridlock::destroy(&u.image->object());
    u.rig.h.frames(2);
    EXPECT_FALSE(t->isActive);
    EXPECT_FALSE(t->isCompleted);
    EXPECT_FALSE(completed);
}

// The case holds the component, not only its object: removing the text alone is enough.
TEST(UiKinds, ARemovedComponentOnALiveObjectKillsItsCase) {
    UiRig u;
    TweenCasePtr t = TE::DOFontSize(*u.text, 40, 1.f);
    u.rig.h.frames(2);
    // Fetched before the text is destroyed, since the object can't be reached through that pointer
    // afterwards.
    SceneObject& label = u.text->object();
    gridlock::destroy(u.text);
    u.rig.h.frames(2);
    // Shows the object itself survived, so losing the component is what ended the case.
    EXPECT_TRUE(label.activeSelf());
    EXPECT_FALSE(t->isActive);
}

TEST(UiKinds, UnsetPreferredSidesLeaveTheNodeAlone) {
    UiRig u;
    auto* row = u.layout->getComponent<gridlock::RectNode>();
    // With both sides unset, a size given to the node directly has to survive the following ticks.
    u.layout->setPreferredHeight(gridlock::LayoutElement::kUnset);
    row->setSize({250.f, 80.f});
    u.rig.h.frames(2);
    EXPECT_EQ(row->size(), glm::vec2(250.f, 80.f));
    // Takes effect at once, with no tick in between, and touches the width only: the height stays
    // 80.
    u.layout->setPreferredWidth(120.f);
    EXPECT_EQ(row->size(), glm::vec2(120.f, 80.f));
}

}  // namespace
}  // namespace Kestrel
