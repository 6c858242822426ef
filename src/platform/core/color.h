#pragma once
// An RGBA colour with float channels, 0..1 for ordinary colours (values above 1 are allowed
// for shine and emission).

#include <cstdint>

#include <glm/glm.hpp>

namespace gridlock {

struct Color {
    float r = 0.f, g = 0.f, b = 0.f, a = 1.f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.f)
        : r(red), g(green), b(blue), a(alpha) {}

    // From 0xRRGGBB and an alpha.
    static constexpr Color hex(std::uint32_t rgb, float alpha = 1.f) {
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.f,
                static_cast<float>((rgb >> 8) & 0xff) / 255.f,
                static_cast<float>(rgb & 0xff) / 255.f, alpha};
    }
    static Color lerpUnclamped(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }

    glm::vec4 vec4() const { return {r, g, b, a}; }
    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    bool operator==(const Color&) const = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
};

}  // namespace gridlock
