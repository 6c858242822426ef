#pragma once
// The screen the game draws on: size in pixels, density, and the safe area (the part not
// covered by notches or system bars). The desktop layer sets them from the window; the
// headless screen is 720 x 1280 unless told otherwise.
//
// The screen lies inside a window (the GL window's drawable, or the headless screen's own
// window). It is the whole window unless a fixed shape is set; then it is the largest
// centred rectangle of that shape, and the rest of the window shows bars. Screen points
// (pointer events, cameras, canvases) are pixels of the screen from its lower-left corner;
// window pixels count from the window's lower-left corner. The viewport is pixel for pixel:
// the two differ by an offset only.

#include "platform/core/geometry.h"
#include "platform/core/pointer.h"

namespace gridlock {

class Screen {
  public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
    static constexpr float kDefaultDpi = 160.f;

    static int width();
    static int height();
    static float dpi();
    static Rect safeArea();  // screen points; the whole screen unless set

    // The window around the screen, in pixels.
    static int windowWidth();
    static int windowHeight();
    // Where the screen lies in the window: window pixels, whole numbers.
    static Rect viewport();
    static bool contains(glm::vec2 screenPoint);
    static glm::vec2 windowToScreen(glm::vec2 windowPoint);
    static glm::vec2 screenToWindow(glm::vec2 screenPoint);
    // Turns a pointer event in window pixels into one in screen points. False for a press that
    // starts outside the screen (on a bar): it is dropped. Drags and releases always pass, so a
    // press that leaves the screen still ends.
    static bool toScreenEvent(PointerEvent& event);

    // The window's size; the screen follows it.
    static void setSize(int windowWidth, int windowHeight);
    // The width over height the screen keeps in any window; 0 (the default): the window's own.
    static void setFixedAspect(float widthOverHeight);
    static float fixedAspect();
    static void setDpi(float dpi);
    static void setSafeArea(Rect area);
    static void clearSafeArea();
    static void reset();
};

}  // namespace gridlock
