#pragma once
// The screen the game draws on: size in pixels, density, and the safe area (the part not
// covered by notches or system bars). The desktop layer sets them from the window; the
// headless screen is 720 x 1280 unless told otherwise.

#include "platform/core/geometry.h"

namespace gridlock {

class Screen {
  public:
    static constexpr int kDefaultWidth = 720;
    static constexpr int kDefaultHeight = 1280;
    static constexpr float kDefaultDpi = 160.f;

    static int width();
    static int height();
    static float dpi();
    static Rect safeArea();  // pixels, origin lower-left; the whole screen unless set

    static void setSize(int width, int height);
    static void setDpi(float dpi);
    static void setSafeArea(Rect area);
    static void clearSafeArea();
    static void reset();
};

}  // namespace gridlock
