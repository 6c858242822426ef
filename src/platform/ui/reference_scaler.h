#pragma once
// Scales a screen-space canvas so that a layout made for the reference resolution fits any
// screen: match 0 keeps the reference width across the screen, 1 the reference height, and
// values between blend the two (in log space, so halfway is the geometric mean). Fitting
// inside instead takes the smaller of the two, so that the whole reference rectangle shows
// on any screen, with room to spare along one side.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace gridlock {

class ReferenceScaler : public Component {
  public:
    static constexpr glm::vec2 kDefaultResolution{1080.f, 1920.f};

    glm::vec2 referenceResolution() const { return reference_; }
    void setReferenceResolution(glm::vec2 r) { reference_ = r; }
    float match() const { return match_; }
    void setMatch(float m);  // clamped to 0..1
    // Fit the reference rectangle inside the screen; the match is not used then.
    bool fitInside() const { return fitInside_; }
    void setFitInside(bool on) { fitInside_ = on; }

    // Canvas units to pixels for a screen of this size.
    float scaleFactor(int screenWidth, int screenHeight) const;

  private:
    glm::vec2 reference_ = kDefaultResolution;
    float match_ = 0.f;
    bool fitInside_ = false;
};

}  // namespace gridlock
