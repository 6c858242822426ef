#include "platform/core/screen.h"

#include <algorithm>

namespace gridlock {

namespace {
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
    float dpi = Screen::kDefaultDpi;
    bool hasSafeArea = false;
    Rect safeArea;
} g_screen;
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

void Screen::setSize(int width, int height) {
    g_screen.width = std::max(1, width);
    g_screen.height = std::max(1, height);
}

void Screen::setDpi(float dpi) {
    g_screen.dpi = dpi > 0.f ? dpi : kDefaultDpi;
}
void Screen::setSafeArea(Rect area) {
    g_screen.safeArea = area;
    g_screen.hasSafeArea = true;
}
void Screen::clearSafeArea() {
    g_screen.hasSafeArea = false;
}
void Screen::reset() {
    g_screen = {};
}

}  // namespace gridlock
