/*
 * Derives one canvas scale from the screen's width and height ratios to the reference; sizes that
 * are not positive give the neutral scale 1.
 */
#include "platform/ui/reference_scaler.h"

#include <algorithm>
#include <cmath>

namespace gridlock {

void ReferenceScaler::setMatch(float m) {
    match_ = std::clamp(m, 0.f, 1.f);
}

float ReferenceScaler::scaleFactor(int screenWidth, int screenHeight) const {
    if (reference_.x <= 0.f || reference_.y <= 0.f || screenWidth <= 0 || screenHeight <= 0)
        return 1.f;
    const float widthScale = static_cast<float>(screenWidth) / reference_.x;
    const float heightScale = static_cast<float>(screenHeight) / reference_.y;
    if (fitInside_) return std::min(widthScale, heightScale);
    float byWidth = std::log2(widthScale);
    float byHeight = std::log2(heightScale);
    // Ratios 1 and 4 with match 0.5 give 2^(0 + 2 * 0.5) = 2.
    return std::exp2(byWidth + (byHeight - byWidth) * match_);
}

}  // namespace gridlock
