#pragma once
// Scene-wide drawing settings. They live outside the renderer so that game code can set
// them in headless runs too.

#include "platform/core/color.h"

namespace gridlock {

class RenderSettings {
  public:
    static Color ambientColor();
    static void setAmbientColor(Color c);
    // Shadows are drawn for what lies within this distance of the camera (world units).
    static float shadowDistance();
    static void setShadowDistance(float distance);  // values <= 0 turn shadows off
    static int shadowMapSize();
    static void setShadowMapSize(int pixels);  // clamped to 256..4096
    static void reset();
};

}  // namespace gridlock
