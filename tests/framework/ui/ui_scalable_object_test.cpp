// Popping a panel in and out by scale, on the exact clock.

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "framework/ui/ui_scalable_object.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_node.h"
#include "tween/scheduler_fixture.h"

namespace Kestrel {
namespace {

constexpr double kStep = 0.05;
// 1.25 s: the stages take 0.8 s and 0.45 s, 16 and 9 frames.
constexpr float kDuration = 1.25f;
constexpr float kMultiplier = 1.2f;

struct PanelRig {
    PanelRig() {
        gridlock::Canvas* canvas =
            gridlock::Canvas::create("Main", gridlock::CanvasMode::ScreenSpace);
        panel.rect = gridlock::SceneObject::create("Frame", &canvas->transform())
                         ->addComponent<gridlock::RectNode>();
    }
    float scale() const { return panel.RectTransform()->transform().localScale().x; }

    testing::SchedulerRig rig{kStep};
    UIScalableObject panel;
    int completed = 0;
};

TEST(UIScalableObject, ShowGrowsFromZeroPastFullSizeAndSettles) {
    PanelRig p;
    p.panel.Show(false, kMultiplier, kDuration, [&] { ++p.completed; });
    EXPECT_EQ(p.scale(), 0.f);
    p.rig.h.frames(8);  // halfway through the first stage, CubicOut: 0.875 of the way
    EXPECT_NEAR(p.scale(), 0.875f * kMultiplier, 1e-3f);
    p.rig.h.frames(8);
    EXPECT_NEAR(p.scale(), kMultiplier, 1e-3f);
    EXPECT_EQ(p.completed, 0);
    p.rig.h.frames(10);
    EXPECT_EQ(p.scale(), 1.f);
    EXPECT_EQ(p.completed, 1);
}

TEST(UIScalableObject, HideSwellsBrieflyThenShrinksToNothing) {
    PanelRig p;
    p.panel.Hide(false, kMultiplier, kDuration, [&] { ++p.completed; });
    EXPECT_EQ(p.scale(), 1.f);
    p.rig.h.frames(9);
    EXPECT_NEAR(p.scale(), kMultiplier, 1e-3f);
    p.rig.h.frames(8);  // halfway through the second stage, CubicIn: 0.125 of the way
    EXPECT_NEAR(p.scale(), kMultiplier * (1.f - 0.125f), 1e-3f);
    p.rig.h.frames(9);
    EXPECT_EQ(p.scale(), 0.f);
    EXPECT_EQ(p.completed, 1);
}

// Immediately: the end scale and the callback at once. A new call stops the running tween,
// whose callback then never runs.
TEST(UIScalableObject, ImmediateCallsFinishAtOnceAndStopTheRunningTween) {
    PanelRig p;
    int hidden = 0;
    p.panel.Hide(false, kMultiplier, kDuration, [&] { ++hidden; });
    p.rig.h.frames(3);
    p.panel.Show(true, kMultiplier, kDuration, [&] { ++p.completed; });
    EXPECT_EQ(p.scale(), 1.f);
    EXPECT_EQ(p.completed, 1);
    p.rig.h.frames(30);
    EXPECT_EQ(p.scale(), 1.f);
    EXPECT_EQ(hidden, 0);

    p.panel.Hide(true);
    EXPECT_EQ(p.scale(), 0.f);
}

}  // namespace
}  // namespace Kestrel
