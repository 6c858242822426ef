/*
 * Keeps one process-wide record of the window and fits the screen rectangle inside it. Changes of
 * window size or fixed aspect go through fitViewport, which recomputes the rectangle; the other
 * calls read the stored result. Window and screen points differ only by that rectangle's corner,
 * so conversion is a plain add or subtract.
 */
#include "platform/core/screen.h"

#include <algorithm>
#include <cmath>

namespace gridlock {

namespace {
struct ScreenState {
    int windowWidth = Screen::kDefaultWidth;
    int windowHeight = Screen::kDefaultHeight;
    float fixedAspect = 0.f;
    // The screen inside the window, window pixels.
    int x = 0, y = 0;
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
    bool hasSafeArea = false;
    Rect safeArea;
} g_screen;

// Starts from the whole window and shrinks one side at most. With aspect 0.5, a 1920 x 1080 window
// gives width 540 and x = 690; with aspect 1, a 720 x 1280 window gives height 720 and y = 280.
// Integer halves keep the offset whole.
void fitViewport() {
    ScreenState& s = g_screen;
    s.x = s.y = 0;
    s.width = s.windowWidth;
    s.height = s.windowHeight;
    if (s.fixedAspect <= 0.f) return;
    const double window = static_cast<double>(s.windowWidth) / s.windowHeight;
    if (window > s.fixedAspect) {
        s.width = std::clamp(static_cast<int>(std::lround(s.windowHeight * s.fixedAspect)), 1,
                             s.windowWidth);
        s.x = (s.windowWidth - s.width) / 2;
    } else {
        s.height = std::clamp(static_cast<int>(std::lround(s.windowWidth / s.fixedAspect)), 1,
                              s.windowHeight);
        s.y = (s.windowHeight - s.height) / 2;
    }
}
}  // namespace

int Screen::width() {
    return g_screen.width;
}
int Screen::height() {
    return g_screen.height;
}
float Screen::dpi() {
    return g_screen.dpi;
}

Rect Screen::safeArea() {
    if (g_screen.hasSafeArea) return g_screen.safeArea;
    return {0.f, 0.f, static_cast<float>(g_screen.width), static_cast<float>(g_screen.height)};
}

int Screen::windowWidth() {
    return g_screen.windowWidth;
}
int Screen::windowHeight() {
    return g_screen.windowHeight;
}

Rect Screen::viewport() {
    return {static_cast<float>(g_screen.x), static_cast<float>(g_screen.y),
            static_cast<float>(g_screen.width), static_cast<float>(g_screen.height)};
}

glm::vec2 Screen::windowToScreen(glm::vec2 p) {
    return p - glm::vec2(static_cast<float>(g_screen.x), static_cast<float>(g_screen.y));
}

glm::vec2 Screen::screenToWindow(glm::vec2 p) {
    return p + glm::vec2(static_cast<float>(g_screen.x), static_cast<float>(g_screen.y));
}

// The upper edges are exclusive: on a 720 wide screen x = 719.5 is inside and 720 is not.
bool Screen::contains(glm::vec2 p) {
    return p.x >= 0.f && p.y >= 0.f && p.x < static_cast<float>(g_screen.width) &&
           p.y < static_cast<float>(g_screen.height);
}

// The position is converted even when the result is false.
bool Screen::toScreenEvent(PointerEvent& event) {
    event.position = windowToScreen(event.position);
    return event.phase != PointerPhase::Down || contains(event.position);
}

void Screen::setSize(int windowWidth, int windowHeight) {
    // At least one pixel each way, since fitViewport divides by the height.
    g_screen.windowWidth = std::max(1, windowWidth);
    g_screen.windowHeight = std::max(1, windowHeight);
    fitViewport();
}

void Screen::setFixedAspect(float widthOverHeight) {
    // NaN, infinity, zero and negatives all become 0, which fitViewport reads as no fixed shape.
    g_screen.fixedAspect =
        std::isfinite(widthOverHeight) && widthOverHeight > 0.f ? widthOverHeight : 0.f;
    fitViewport();
}

float Screen::fixedAspect() {
    return g_screen.fixedAspect;
}

void Screen::setDpi(float dpi) {
    // NaN fails the comparison too and gives the default.
    g_screen.dpi = dpi > 0.f ? dpi : kDefaultDpi;
}
void Screen::setSafeArea(Rect area) {
    g_screen.safeArea = area;
    g_screen.hasSafeArea = true;
}
void Screen::clearSafeArea() {
    g_screen.hasSafeArea = false;
}
// Drops the fixed aspect and safe area as well.
void Screen::reset() {
    g_screen = {};
}

}  // namespace gridlock
