/*
 * Holds one set of render settings for the whole process, reached through static accessors that
 * limit the shadow values as they are stored.
 */
#include "platform/render/render_settings.h"

#include <algorithm>

namespace gridlock {

namespace {
struct Settings {
    Color ambient = Color(0.42f, 0.45f, 0.50f, 1.f);
    float shadowDistance = 40.f;
    int shadowMapSize = 1024;
} g_settings;
}  // namespace

Color RenderSettings::ambientColor() {
    return g_settings.ambient;
}
void RenderSettings::setAmbientColor(Color c) {
    g_settings.ambient = c;
}
float RenderSettings::shadowDistance() {
    return g_settings.shadowDistance;
}
void RenderSettings::setShadowDistance(float distance) {
    g_settings.shadowDistance = std::max(0.f, distance);
}
int RenderSettings::shadowMapSize() {
    return g_settings.shadowMapSize;
}
void RenderSettings::setShadowMapSize(int pixels) {
    // Out-of-range sizes are pulled to the nearest limit, so 100 becomes 256.
    g_settings.shadowMapSize = std::clamp(pixels, 256, 4096);
}
void RenderSettings::reset() {
    // Assigning an empty initialiser brings back the defaults written in the struct.
    g_settings = {};
}

}  // namespace gridlock
