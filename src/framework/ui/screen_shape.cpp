/*
 * Picks a width-over-height ratio from the window's size and density, fixes it on the platform and
 * logs when the screen does not fill the window. Phone shapes pass unchanged; squarer windows are
 * capped at the tablet limit and keep that shape only if the resulting screen passes
 * UIController's tablet test.
 */
#include "framework/ui/screen_shape.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/ui/ui_controller.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"

namespace Kestrel::ScreenShape {

float ForWindow(int windowWidth, int windowHeight, float dpi) {
    const float window = static_cast<float>(std::max(1, windowWidth)) /
                         static_cast<float>(std::max(1, windowHeight));
    // Phones: as long as the tablet rule's bound, or longer.
    const float widestPhone = 1.f / UIController::TABLET_MAX_ASPECT;
    // A 1080x1920 window gives 0.5625, under 1 / 1.7 (about 0.588), and keeps its own shape.
    if (window <= widestPhone) return window;
    // The tablet-shaped screen keeps the window's height.
    const float tablet = std::min(window, WIDEST_TABLET_ASPECT);
    // The size test is made on the capped screen, not the window: 1600x1200 is capped to 0.75 and
    // tested as 900x1200. At 100 dpi its diagonal is 15 inches, so 0.75 stands; at 300 dpi it is 5
    // inches, and the phone bound is used.
    const int width = static_cast<int>(std::lround(static_cast<float>(windowHeight) * tablet));
    return UIController::IsTabletScreen(width, windowHeight, dpi) ? tablet : widestPhone;
}

void Apply() {
    const int windowWidth = gridlock::Screen::windowWidth();
    const int windowHeight = gridlock::Screen::windowHeight();
    gridlock::Screen::setFixedAspect(ForWindow(windowWidth, windowHeight, gridlock::Screen::dpi()));
    const gridlock::Rect v = gridlock::Screen::viewport();
    if (static_cast<int>(v.width) == windowWidth && static_cast<int>(v.height) == windowHeight)
        return;
    gridlock::Log::info("[Screen Shape]: The " + std::to_string(windowWidth) + "x" +
                        std::to_string(windowHeight) + " window shows the game in a centred " +
                        std::to_string(static_cast<int>(v.width)) + "x" +
                        std::to_string(static_cast<int>(v.height)) + " screen");
}

}  // namespace Kestrel::ScreenShape
