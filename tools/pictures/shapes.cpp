/*
 * Builds shapes as closures that return a signed distance for a point. The primitives capture
 * their geometry by value, and the combinators own the shapes they wrap, so a finished shape
 * stands alone and can be nested freely. Sampling the outermost one calls down through the tree.
 */
#include "shapes.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

namespace Kestrel::pictures {

Shape circle(Vec2 centre, float radius) {
    return [=](Vec2 p) { return glm::length(p - centre) - radius; };
}

Shape ellipse(Vec2 centre, Vec2 radii) {
    // The distance to a unit circle is scaled by the shorter radius, so it is too small along the
    // longer axis: with radii 4 and 2, a point 8 to the right gives 2 instead of 4. Both radii
    // must be above zero.
    const float scale = std::min(radii.x, radii.y);
    return [=](Vec2 p) { return (glm::length((p - centre) / radii) - 1.f) * scale; };
}

Shape roundedBox(Vec2 centre, Vec2 halfSize, float radius) {
    const float r = std::clamp(radius, 0.f, std::min(halfSize.x, halfSize.y));
    return [=](Vec2 p) {
        const Vec2 q = glm::abs(p - centre) - (halfSize - Vec2(r));
        return glm::length(glm::max(q, Vec2(0.f))) + std::min(std::max(q.x, q.y), 0.f) - r;
    };
}

Shape capsule(Vec2 a, Vec2 b, float radius) {
    return [=](Vec2 p) {
        const Vec2 pa = p - a;
        const Vec2 ba = b - a;
        const float len2 = glm::dot(ba, ba);
        // Equal end points would divide by zero; with h at 0 the capsule becomes a circle round a.
        const float h = len2 > 0.f ? std::clamp(glm::dot(pa, ba) / len2, 0.f, 1.f) : 0.f;
        return glm::length(pa - ba * h) - radius;
    };
}

Shape polygon(std::vector<Vec2> corners) {
    return [v = std::move(corners)](Vec2 p) {
        const std::size_t n = v.size();
        // Reads the first corner directly, so the list must not be empty. Neighbouring corners
        // must differ, since the edge length is a divisor below.
        float d = glm::dot(p - v[0], p - v[0]);
        float sign = 1.f;
        for (std::size_t i = 0, j = n - 1; i < n; j = i, ++i) {
            const Vec2 e = v[j] - v[i];
            const Vec2 w = p - v[i];
            const Vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.f, 1.f);
            d = std::min(d, glm::dot(b, b));
            // Crossing count along a horizontal ray decides inside or outside.
            const bool above = p.y >= v[i].y;
            const bool below = p.y < v[j].y;
            const bool left = e.x * w.y > e.y * w.x;
            if ((above && below && left) || (!above && !below && !left)) sign = -sign;
        }
        return sign * std::sqrt(d);
    };
}

Shape star(Vec2 centre, float outerRadius, float innerRadius, int points) {
    std::vector<Vec2> corners;
    const float step = 3.14159265358979f / static_cast<float>(points);
    for (int i = 0; i < 2 * points; ++i) {
        // Starts at -90 degrees, which is up because y grows downwards. Even corners are tips: 5
        // points give 10 corners, 36 degrees apart.
        const float angle = -3.14159265358979f * 0.5f + step * static_cast<float>(i);
        const float r = (i % 2 == 0) ? outerRadius : innerRadius;
        corners.push_back(centre + r * Vec2(std::cos(angle), std::sin(angle)));
    }
    return polygon(std::move(corners));
}

Shape arc(Vec2 centre, float radius, float thickness, float startDegrees, float endDegrees) {
    const float half = thickness * 0.5f;
    const float sweep = endDegrees - startDegrees;
    const float toRad = 3.14159265358979f / 180.f;
    const Vec2 capA =
        centre + radius * Vec2(std::cos(startDegrees * toRad), std::sin(startDegrees * toRad));
    const Vec2 capB =
        centre + radius * Vec2(std::cos(endDegrees * toRad), std::sin(endDegrees * toRad));
    return [=](Vec2 p) {
        const Vec2 d = p - centre;
        float angle = std::atan2(d.y, d.x) / toRad - startDegrees;
        angle = std::fmod(angle, 360.f);
        // fmod keeps the sign, so negative angles are wrapped. For an arc from 180 to 405, a point
        // at 30 degrees becomes -150, then 210, which is within the sweep of 225.
        if (angle < 0.f) angle += 360.f;
        if (angle <= sweep) return std::abs(glm::length(d) - radius) - half;
        return std::min(glm::length(p - capA), glm::length(p - capB)) - half;
    };
}

Shape unite(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::min(a(p), b(p)); };
}

Shape unite(std::vector<Shape> shapes) {
    return [all = std::move(shapes)](Vec2 p) {
        // An empty list stays at this value, far outside everywhere.
        float d = 1e9f;
        for (const Shape& s : all)
            d = std::min(d, s(p));
        return d;
    };
}

Shape subtract(Shape from, Shape cut) {
    return [a = std::move(from), b = std::move(cut)](Vec2 p) { return std::max(a(p), -b(p)); };
}

Shape intersect(Shape a, Shape b) {
    return [a = std::move(a), b = std::move(b)](Vec2 p) { return std::max(a(p), b(p)); };
}

Shape grow(Shape s, float amount) {
    return [s = std::move(s), amount](Vec2 p) { return s(p) - amount; };
}

Shape moved(Shape s, Vec2 offset) {
    return [s = std::move(s), offset](Vec2 p) { return s(p - offset); };
}

}  // namespace Kestrel::pictures
