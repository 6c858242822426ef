/*
 * Evaluates curves by repeated linear blending: a cubic is a blend of two quadratics, each of them
 * a blend of two legs. Lengths are estimated from the control points alone, without evaluating the
 * curve.
 */
#include "tween/bezier.h"

#include <algorithm>

#include "platform/core/log.h"

namespace Kestrel {

namespace {
glm::vec3 lerp(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * t;
}
}  // namespace

glm::vec3 Bezier::EvaluateQuadratic(glm::vec3 a, glm::vec3 b, glm::vec3 c, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return lerp(lerp(a, b, t), lerp(b, c, t), t);
}

glm::vec3 Bezier::EvaluateCubic(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float t) {
    t = std::clamp(t, 0.f, 1.f);
    return lerp(EvaluateQuadratic(a, b, c, t), EvaluateQuadratic(b, c, d, t), t);
}

float Bezier::AproximateLength(glm::vec3 p0, glm::vec3 p1, glm::vec3 p2, glm::vec3 p3) {
    float chord = glm::distance(p0, p3);
    float net = glm::distance(p0, p1) + glm::distance(p1, p2) + glm::distance(p2, p3);
    // The curve is no shorter than the chord and no longer than the legs, so the middle is taken:
    // the corners of a unit square in order give (1 + 3) / 2 = 2.
    return (chord + net) / 2.f;
}

float Bezier::AproximateLength(std::span<const glm::vec3> points) {
    if (points.size() < 4) {
        gridlock::Log::error("[Bezier]: A length needs four points, got " +
                             std::to_string(points.size()));
        return 0.f;
    }
    return AproximateLength(points[0], points[1], points[2], points[3]);
}

}  // namespace Kestrel
