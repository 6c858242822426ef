#pragma once
// Keeps designated panels clear of notches and rounded corners: on a refresh that sees a new
// safe area, screen size or orientation, each panel's upper-right anchor moves to the safe
// area's upper-right corner as a fraction of the screen. Lower-left anchors stay as authored.

#include <vector>

#include <glm/glm.hpp>

#include "framework/ui/screen_orientation.h"
#include "platform/core/geometry.h"
#include "platform/core/handle.h"
#include "platform/ui/rect_node.h"

namespace Kestrel {

struct NotchSaveArea {
    // Reads the screen's safe area (pixels) and applies it when anything changed since the
    // last application.
    void Refresh();
    // Remembers rect, drops the axes not followed, and sets the panels' upper-right anchors
    // when the anchors come out non-negative on a screen of positive size.
    void ApplySafeArea(gridlock::Rect rect);

    // Authored.
    std::vector<gridlock::Ref<gridlock::RectNode>> safePanels;
    bool ConformX = true;
    bool ConformY = true;

    gridlock::Rect lastSafeArea{0.f, 0.f, 0.f, 0.f};
    glm::ivec2 lastScreenSize{0, 0};
    // Starts as a value no real screen reports, so that the first refresh applies.
    ScreenOrientation lastOrientation = ScreenOrientation::AutoRotation;
};

}  // namespace Kestrel
