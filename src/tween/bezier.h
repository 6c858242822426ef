#pragma once
// Bezier curves through control points; t is clamped to [0, 1].

#include <span>

#include <glm/glm.hpp>

namespace Kestrel {

class Bezier {
  public:
    static glm::vec3 EvaluateQuadratic(glm::vec3 a, glm::vec3 b, glm::vec3 c, float t);
    static glm::vec3 EvaluateCubic(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float t);
    // Half the chord plus the control-polygon legs: a cheap length estimate.
    static float AproximateLength(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3);
    // The first four points; fewer than four is logged and measures 0.
    static float AproximateLength(std::span<const glm::vec3> points);
};

}  // namespace Kestrel
