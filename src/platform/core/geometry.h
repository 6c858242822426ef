#pragma once
// Small value types shared by the engine layer: rays, boxes and screen rectangles.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace gridlock {

struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};  // unit length
    glm::vec3 point(float distance) const { return origin + direction * distance; }
};

// Axis-aligned box by centre and half size.
struct Bounds {
    glm::vec3 center{0.f};
    glm::vec3 extents{0.f};

    static Bounds fromMinMax(glm::vec3 min, glm::vec3 max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
    glm::vec3 size() const { return extents * 2.f; }
    bool contains(glm::vec3 p) const {
        glm::vec3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    void encapsulate(glm::vec3 p) { *this = fromMinMax(glm::min(min(), p), glm::max(max(), p)); }
};

// A rectangle in pixels or rect-node units: x and y are its lower-left corner.
struct Rect {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool contains(glm::vec2 p) const {
        return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax();
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace gridlock
