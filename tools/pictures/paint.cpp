/*
 * Builds colours and wraps them as callables that the canvas samples at points in drawing units,
 * before its scale. Each paint holds its own copy of its colours, so it may outlive the arguments
 * it was made from.
 */
#include "paint.h"

#include <algorithm>
#include <utility>

#include <glm/geometric.hpp>

namespace Kestrel::pictures {

Color hex(std::uint32_t rgb, float alpha) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.f, static_cast<float>(rgb & 0xFF) / 255.f,
            alpha};
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

Color withAlpha(Color c, float alpha) {
    c.a = alpha;
    return c;
}

Paint solid(Color c) {
    return [c](Vec2) { return c; };
}

Paint linearGradient(Vec2 from, Vec2 to, std::vector<ColorStop> stops) {
    const Vec2 axis = to - from;
    const float len2 = glm::dot(axis, axis);
    return [=, stops = std::move(stops)](Vec2 p) {
        // Projects p onto the axis, giving 0 at `from` and 1 at `to`; when the two coincide t
        // stays 0 rather than dividing by zero.
        const float t = len2 > 0.f ? glm::dot(p - from, axis) / len2 : 0.f;
        // Needs at least one stop, in ascending order of `at`.
        if (t <= stops.front().at) return stops.front().color;
        for (std::size_t i = 1; i < stops.size(); ++i) {
            if (t <= stops[i].at) {
                const float span = stops[i].at - stops[i - 1].at;
                // With stops at 0, 0.55 and 1, t = 0.775 lands halfway between the last two.
                const float local = span > 0.f ? (t - stops[i - 1].at) / span : 1.f;
                return mix(stops[i - 1].color, stops[i].color, local);
            }
        }
        return stops.back().color;
    };
}

Paint verticalGradient(float top, float bottom, Color atTop, Color atBottom) {
    return linearGradient({0.f, top}, {0.f, bottom}, {{0.f, atTop}, {1.f, atBottom}});
}

}  // namespace Kestrel::pictures
