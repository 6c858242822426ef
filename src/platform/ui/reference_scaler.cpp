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
    float byWidth = std::log2(static_cast<float>(screenWidth) / reference_.x);
    float byHeight = std::log2(static_cast<float>(screenHeight) / reference_.y);
    return std::exp2(byWidth + (byHeight - byWidth) * match_);
}

}  // namespace gridlock
