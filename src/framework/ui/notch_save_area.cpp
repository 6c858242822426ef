/*
 * Compares the screen's safe area, size and orientation with the last ones seen and, on a
 * difference, turns the safe area's upper-right corner into anchor fractions for the panels.
 * Refresh stores the size and orientation and ApplySafeArea the rectangle; together they let an
 * unchanged refresh return early.
 */
#include "framework/ui/notch_save_area.h"

#include "platform/core/screen.h"

namespace Kestrel {

void NotchSaveArea::Refresh() {
    const gridlock::Rect safeArea = gridlock::Screen::safeArea();
    const glm::ivec2 size(gridlock::Screen::width(), gridlock::Screen::height());
    const ScreenOrientation orientation = CurrentScreenOrientation();
    if (safeArea == lastSafeArea && size == lastScreenSize && orientation == lastOrientation)
        return;
    lastScreenSize = size;
    lastOrientation = orientation;
    ApplySafeArea(safeArea);
}

void NotchSaveArea::ApplySafeArea(gridlock::Rect rect) {
    // Stored before the axes are overridden, because Refresh compares against the raw safe area; a
    // widened copy would look like a change on the next call.
    lastSafeArea = rect;
    const int width = gridlock::Screen::width();
    const int height = gridlock::Screen::height();
    if (!ConformX) {
        rect.x = 0.f;
        rect.width = static_cast<float>(width);
    }
    if (!ConformY) {
        rect.y = 0.f;
        rect.height = static_cast<float>(height);
    }
    // Guards the divisions below. The values are already remembered, so Refresh tries again only
    // after a change.
    if (width <= 0 || height <= 0) return;

    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const glm::vec2 anchorMin(rect.x / w, rect.y / h);
    // On a 1000x2000 screen, a safe area at (0, 100) of size 1000x1800 gives (1, 0.95).
    const glm::vec2 anchorMax((rect.x + rect.width) / w, (rect.y + rect.height) / h);
    if (anchorMin.x < 0.f || anchorMin.y < 0.f || anchorMax.x < 0.f || anchorMax.y < 0.f) return;
    for (const gridlock::Ref<gridlock::RectNode>& panel : safePanels)
        if (panel) panel->setAnchorMax(anchorMax);
}

}  // namespace Kestrel
