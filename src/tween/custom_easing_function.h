#pragma once
// Easings drawn as keyframed curves. The curve is stretched to the tween's progress: p = 1
// evaluates the curve at the time of its last key, whatever time span it was authored over.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/curve.h"
#include "tween/ease.h"

namespace Kestrel {

// A named curve authored in an EasingSettings asset.
class CustomEasingFunction final : public Ease::IEasingFunction {
  public:
    CustomEasingFunction() = default;
    CustomEasingFunction(std::string functionName, gridlock::Curve curve)
        : name(std::move(functionName)), easingCurve(std::move(curve)) {}

    const std::string& Name() const { return name; }
    // Takes the time span from the curve's last key (0 for a curve without keys).
    void Initialise();
    float Interpolate(float p) const override;

    std::string name;
    gridlock::Curve easingCurve;
    float totalEasingTime = 0.f;
};

// A curve handed over in code (a tween's SetCurveEasing); the time span is taken at once.
class AnimationCurveEasingFunction final : public Ease::IEasingFunction {
  public:
    explicit AnimationCurveEasingFunction(gridlock::Curve easingCurve);
    float Interpolate(float p) const override;

    gridlock::Curve easingCurve;
    float totalEasingTime = 0.f;
};

// The authored asset of custom curves.
struct EasingSettings {
    std::vector<CustomEasingFunction> customEasingFunctions;
};

}  // namespace Kestrel
