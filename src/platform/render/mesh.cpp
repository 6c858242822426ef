/*
 * Builds triangle meshes and checks geometry before a mesh accepts it. Each shape function fills a
 * local Builder, whose done() moves the vertices and indices into a Mesh; the constructor hands
 * them to setGeometry, which validates the indices, computes the bounds and marks the data
 * changed. Box and rounded box share one face routine and differ in how they place and light a
 * point. Vertices are repeated where neighbouring faces need different normals or texture
 * coordinates.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/log.h"

namespace gridlock {

namespace {

struct Builder {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;

    // Returns the new vertex's index, which callers keep to form triangles. Equal vertices are not
    // merged.
    std::uint32_t add(glm::vec3 p, glm::vec3 n, glm::vec2 uv) {
        vertices.push_back({p, n, uv});
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    // Counter-clockwise seen from the side the normal points to.
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {a, b, c});
    }
    // Takes the corners in order around the edge and splits along the a-c diagonal, so both
    // triangles keep the same winding.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }
    // Moves the vectors out, so the builder is spent afterwards.
    std::shared_ptr<Mesh> done(std::string name) {
        return std::make_shared<Mesh>(std::move(name), std::move(vertices), std::move(indices));
    }
};

// One face of a box: a grid of vertices at the given fractions along u and v, placed by
// `shape` (which rounds the edges for a rounded box).
template <class Shape>
void boxFace(Builder& b, glm::vec3 normal, glm::vec3 u, glm::vec3 v, const std::vector<float>& su,
             const std::vector<float>& sv, Shape shape) {
    // Faces are appended to one builder, so this face's indices must start after the vertices
    // already there.
    auto base = static_cast<std::uint32_t>(b.vertices.size());
    for (float t : sv) {
        for (float s : su) {
            // Fractions 0 to 1 become -0.5 to 0.5, a point on the unit cube's face that shape then
            // scales.
            glm::vec3 onCube = normal * 0.5f + u * (s - 0.5f) + v * (t - 0.5f);
            glm::vec3 p, nrm;
            shape(onCube, p, nrm);
            b.add(p, nrm, {s, t});
        }
    }
    auto row = static_cast<std::uint32_t>(su.size());
    for (std::size_t j = 0; j + 1 < sv.size(); ++j) {
        for (std::size_t i = 0; i + 1 < su.size(); ++i) {
            std::uint32_t a =
                base + static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            // Rows follow v and columns follow u. For a plain box's second face, base is 4 and row
            // is 2, giving quad(4, 5, 7, 6).
            b.quad(a, a + 1, a + 1 + row, a + row);
        }
    }
}

// Grid fractions along a side of length `side`: `segments` steps through each rounded end
// and one across the flat middle.
std::vector<float> roundedSteps(float side, float radius, int segments) {
    float r = side > 0.f ? radius / side : 0.f;
    // Without rounding the two ends are enough, and the division by segments below is skipped.
    if (r <= 0.f) return {0.f, 1.f};
    std::vector<float> steps;
    for (int i = 0; i <= segments; ++i)
        steps.push_back(r * static_cast<float>(i) / static_cast<float>(segments));
    // Counts down so the fractions keep rising. Side 1, radius 0.15 and 4 segments give 0, 0.0375,
    // 0.075, 0.1125, 0.15, then 0.85 up to 1. At a radius of half the side, both middle values are
    // 0.5 and the strip between them has no width.
    for (int i = segments; i >= 0; --i)
        steps.push_back(1.f - r * static_cast<float>(i) / static_cast<float>(segments));
    return steps;
}

// Each row is normal, u, v with u cross v equal to the normal; boxFace's winding depends on this,
// so a swapped pair would turn that face inside out.
constexpr std::array<std::array<glm::vec3, 3>, 6> kFaces = {{
    {glm::vec3(1, 0, 0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)},
    {glm::vec3(-1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0)},
    {glm::vec3(0, 1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, -1)},
    {glm::vec3(0, -1, 0), glm::vec3(1, 0, 0), glm::vec3(0, 0, 1)},
    {glm::vec3(0, 0, 1), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)},
    {glm::vec3(0, 0, -1), glm::vec3(-1, 0, 0), glm::vec3(0, 1, 0)},
}};

}  // namespace

// If setGeometry refuses the data, the mesh exists but stays empty. The name is set first so that
// the error line can show it.
Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices)
    : name_(std::move(name)) {
    setGeometry(std::move(vertices), std::move(indices));
}

bool Mesh::setGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        Log::error("[Mesh]: " + name_ + ": index count is not a multiple of 3");
        return false;
    }
    // All checks run before any member is touched, which is what leaves the old geometry intact on
    // refusal. With no vertices, any index fails here.
    for (std::uint32_t i : indices) {
        if (i >= vertices.size()) {
            Log::error("[Mesh]: " + name_ + ": index " + std::to_string(i) + " names no vertex");
            return false;
        }
    }
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    if (vertices_.empty()) {
        bounds_ = {};
    } else {
        // Starts from a real vertex rather than zero, so a mesh away from the origin does not get
        // bounds stretched to include it.
        glm::vec3 lo = vertices_.front().position, hi = lo;
        for (const Vertex& v : vertices_) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        bounds_ = Bounds::fromMinMax(lo, hi);
    }
    markChanged();
    return true;
}

const std::shared_ptr<Mesh>& Mesh::primitive(PrimitiveShape shape) {
    // Built once on first use and indexed by the enum's value, so the order here must match
    // PrimitiveShape. Changing a returned mesh changes it for everyone who shares it.
    static const std::array<std::shared_ptr<Mesh>, 7> cache = {
        box(), roundedBox(glm::vec3(1.f), 0.15f), cylinder(), sphere(), plane(), cone(), quad()};
    return cache[static_cast<std::size_t>(shape)];
}

std::shared_ptr<Mesh> Mesh::box(glm::vec3 size) {
    Builder b;
    const std::vector<float> ends = {0.f, 1.f};
    for (const auto& f : kFaces)
        boxFace(b, f[0], f[1], f[2], ends, ends, [&](glm::vec3 c, glm::vec3& p, glm::vec3& n) {
            p = c * size;
            n = f[0];
        });
    return b.done("Box");
}

std::shared_ptr<Mesh> Mesh::roundedBox(glm::vec3 size, float radius, int segments) {
    // Capping at half the smallest side keeps the inner box below from getting negative extents,
    // which would reverse the clamp limits.
    float r = std::clamp(radius, 0.f, std::min({size.x, size.y, size.z}) * 0.5f);
    segments = std::max(1, segments);
    glm::vec3 inner = size * 0.5f - glm::vec3(r);
    Builder b;
    for (const auto& f : kFaces) {
        // The dot product picks the side length along this axis; abs is needed because some axes
        // in kFaces are negative.
        std::vector<float> su = roundedSteps(std::abs(glm::dot(f[1], size)), r, segments);
        std::vector<float> sv = roundedSteps(std::abs(glm::dot(f[2], size)), r, segments);
        boxFace(b, f[0], f[1], f[2], su, sv, [&](glm::vec3 c, glm::vec3& p, glm::vec3& nrm) {
            // Points within the radius of an edge are pushed out from the inner box.
            glm::vec3 onSurface = c * size;
            glm::vec3 clamped = glm::clamp(onSurface, -inner, inner);
            glm::vec3 d = onSurface - clamped;
            float len = glm::length(d);
            // For a unit box with radius 0.15, the corner (0.5, 0.5, 0.5) clamps to 0.35 on each
            // axis, leaving an offset of 0.15 each; the normal is about 0.577 each and the point
            // lands near 0.437. With radius 0 the offset vanishes, so the face normal stands in.
            nrm = len > 1e-6f ? d / len : f[0];
            p = clamped + nrm * r;
        });
    }
    return b.done("RoundedBox");
}

std::shared_ptr<Mesh> Mesh::cylinder(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    float h = height * 0.5f;
    // One extra column repeats angle zero with u = 1; sharing the first column would run the
    // texture backwards across the last segment.
    for (int i = 0; i <= segments; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        glm::vec3 n(std::cos(a), 0.f, std::sin(a));
        float u = static_cast<float>(i) / static_cast<float>(segments);
        b.add(n * radius + glm::vec3(0, -h, 0), n, {u, 0.f});
        b.add(n * radius + glm::vec3(0, h, 0), n, {u, 1.f});
    }
    for (int i = 0; i < segments; ++i) {
        // Bottom and top vertices alternate, so column i starts at 2i: column 1 gives quad(2, 3,
        // 5, 4).
        auto k = static_cast<std::uint32_t>(i * 2);
        b.quad(k, k + 1, k + 3, k + 2);
    }
    for (int side = 0; side < 2; ++side) {
        float y = side == 0 ? h : -h;
        glm::vec3 n(0.f, side == 0 ? 1.f : -1.f, 0.f);
        // The caps need their own vertices, as their normals point along y and not outwards.
        std::uint32_t centre = b.add({0, y, 0}, n, {0.5f, 0.5f});
        auto first = static_cast<std::uint32_t>(b.vertices.size());
        for (int i = 0; i <= segments; ++i) {
            float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
            glm::vec2 c(std::cos(a), std::sin(a));
            b.add({c.x * radius, y, c.y * radius}, n, c * 0.5f + 0.5f);
        }
        for (int i = 0; i < segments; ++i) {
            auto k = first + static_cast<std::uint32_t>(i);
            // Increasing angle turns from +x towards +z, which is clockwise seen from above, so
            // the top cap swaps the order and the bottom one does not.
            if (side == 0)
                b.triangle(centre, k + 1, k);
            else
                b.triangle(centre, k, k + 1);
        }
    }
    return b.done("Cylinder");
}

std::shared_ptr<Mesh> Mesh::sphere(float radius, int rings, int segments) {
    // A single ring would consist of the two poles alone and enclose nothing.
    rings = std::max(2, rings);
    segments = std::max(3, segments);
    Builder b;
    for (int j = 0; j <= rings; ++j) {
        float v = static_cast<float>(j) / static_cast<float>(rings);
        float phi = glm::pi<float>() * v;
        for (int i = 0; i <= segments; ++i) {
            float u = static_cast<float>(i) / static_cast<float>(segments);
            float theta = glm::two_pi<float>() * u;
            // The minus on the cosine puts v = 0 at the bottom pole and v = 1 at the top. The unit
            // normal scaled by the radius is also the position.
            glm::vec3 n(std::sin(phi) * std::cos(theta), -std::cos(phi),
                        std::sin(phi) * std::sin(theta));
            b.add(n * radius, n, {u, v});
        }
    }
    auto row = static_cast<std::uint32_t>(segments + 1);
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < segments; ++i) {
            std::uint32_t a = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            // Each row has segments + 1 vertices because of the seam. At the poles one side of the
            // quad shrinks to a point, so one of its two triangles has practically no area.
            b.quad(a, a + row, a + row + 1, a + 1);
        }
    return b.done("Sphere");
}

std::shared_ptr<Mesh> Mesh::plane(float width, float depth) {
    Builder b;
    glm::vec3 n(0, 1, 0);
    float w = width * 0.5f, d = depth * 0.5f;
    std::uint32_t a = b.add({-w, 0, -d}, n, {0, 0});
    std::uint32_t c = b.add({w, 0, -d}, n, {1, 0});
    std::uint32_t e = b.add({w, 0, d}, n, {1, 1});
    std::uint32_t f = b.add({-w, 0, d}, n, {0, 1});
    // Goes round by way of +z first, so the front side faces +y.
    b.quad(a, f, e, c);
    return b.done("Plane");
}

std::shared_ptr<Mesh> Mesh::cone(float radius, float height, int segments) {
    segments = std::max(3, segments);
    Builder b;
    float h = height * 0.5f;
    // The side normal tilts up by radius / height: for 0.5 and 1, the outward and upward parts (1,
    // 0.5) are perpendicular to the slant (-0.5, 1).
    float slope = radius / height;
    for (int i = 0; i < segments; ++i) {
        float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(segments);
        float am = (a0 + a1) * 0.5f;
        auto normal = [&](float a) {
            return glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a)));
        };
        std::uint32_t p0 =
            b.add({std::cos(a0) * radius, -h, std::sin(a0) * radius}, normal(a0), {0.f, 0.f});
        std::uint32_t p1 =
            b.add({std::cos(a1) * radius, -h, std::sin(a1) * radius}, normal(a1), {1.f, 0.f});
        // Every segment gets its own tip vertex, with the normal of its middle angle, since one
        // shared tip could not face all sides. The base vertices use their exact angles, so
        // shading matches between neighbours.
        std::uint32_t tip = b.add({0, h, 0}, normal(am), {0.5f, 1.f});
        b.triangle(p0, tip, p1);
    }
    glm::vec3 down(0, -1, 0);
    // The base repeats the rim with downward normals, keeping its edge sharp; its texture
    // coordinates are all the centre point.
    std::uint32_t centre = b.add({0, -h, 0}, down, {0.5f, 0.5f});
    auto first = static_cast<std::uint32_t>(b.vertices.size());
    for (int i = 0; i <= segments; ++i) {
        float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        b.add({std::cos(a) * radius, -h, std::sin(a) * radius}, down, {0.5f, 0.5f});
    }
    for (int i = 0; i < segments; ++i) {
        auto k = first + static_cast<std::uint32_t>(i);
        b.triangle(centre, k, k + 1);
    }
    return b.done("Cone");
}

std::shared_ptr<Mesh> Mesh::quad(float width, float height) {
    Builder b;
    glm::vec3 n(0, 0, -1);
    float w = width * 0.5f, h = height * 0.5f;
    std::uint32_t a = b.add({-w, -h, 0}, n, {0, 0});
    std::uint32_t c = b.add({w, -h, 0}, n, {1, 0});
    std::uint32_t e = b.add({w, h, 0}, n, {1, 1});
    std::uint32_t f = b.add({-w, h, 0}, n, {0, 1});
    // Going up the left edge first makes the front side face -z, in line with the normal.
    b.quad(a, f, e, c);
    return b.done("Quad");
}

}  // namespace gridlock
