/*
 * Collects transformed copies of meshes in shared vertex and index arrays and records a palette
 * index, not a uv, for each vertex. Adding a part runs its vertices through the optional taper,
 * then the placement, and offsets its indices by the vertices already stored. Uvs are worked out
 * only when the merged mesh is built, because they depend on the final number of colours. The
 * palette texture and the uvs share the same two size helpers, so both must be made from the same
 * colour list.
 */
#include "platform/render/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/log.h"

namespace gridlock {

namespace {

// Up to a full row the texture is only as wide as the list, and at least one texel: 5 colours give
// 5 x 1, 20 give 16 x 2.
int paletteWidth(std::size_t count) {
    return static_cast<int>(std::clamp<std::size_t>(count, 1, kPaletteRowLength));
}

int paletteHeight(std::size_t count) {
    std::size_t rows = (count + kPaletteRowLength - 1) / kPaletteRowLength;
    return static_cast<int>(std::max<std::size_t>(rows, 1));
}

// The taper's map and its Jacobian at a point; normals go through the inverse transpose.
struct TaperMap {
    Taper taper;
    float bottom = 0.f;
    float height = 1.f;

    // Runs from 0 at the bottom to 1 at the top. A flat mesh has no height to divide by and counts
    // as all bottom, so the taper leaves it unchanged.
    float along(float y) const { return height > 0.f ? (y - bottom) / height : 0.f; }
    glm::vec3 apply(glm::vec3 p) const {
        float t = along(p.y);
        float sx = 1.f + (taper.top.x - 1.f) * t;
        float sz = 1.f + (taper.top.y - 1.f) * t;
        return {p.x * sx, p.y, p.z * sz + taper.shiftZ * t};
    }
    glm::mat3 jacobian(glm::vec3 p) const {
        float t = along(p.y);
        float dt = height > 0.f ? 1.f / height : 0.f;
        float sx = 1.f + (taper.top.x - 1.f) * t;
        float sz = 1.f + (taper.top.y - 1.f) * t;
        // Columns are the derivatives along x, y and z.
        glm::mat3 j(0.f);
        j[0] = glm::vec3(sx, 0.f, 0.f);
        // Moving up also changes the x and z scale, hence the terms beside the 1. With height 2,
        // top.x 0.5 and p.x 1, the x term is 1 * -0.5 * 0.5 = -0.25.
        j[1] = glm::vec3(p.x * (taper.top.x - 1.f) * dt, 1.f,
                         p.z * (taper.top.y - 1.f) * dt + taper.shiftZ * dt);
        j[2] = glm::vec3(0.f, 0.f, sz);
        return j;
    }
};

glm::vec3 safeNormalize(glm::vec3 n, glm::vec3 fallback) {
    float len = glm::length(n);
    // A taper or scale of zero has no inverse and can yield NaN or infinity; NaN fails the first
    // comparison, infinity the second, and both take the fallback.
    return len > 1e-8f && std::isfinite(len) ? n / len : fallback;
}

}  // namespace

std::shared_ptr<Texture> makePaletteTexture(const std::vector<Color>& colors) {
    int w = paletteWidth(colors.size()), h = paletteHeight(colors.size());
    auto t = std::make_shared<Texture>(w, h);
    // Texels past the last colour in the final row stay white.
    t->fill(Color::white());
    for (std::size_t i = 0; i < colors.size(); ++i)
        t->setPixel(static_cast<int>(i % kPaletteRowLength),
                    static_cast<int>(i / kPaletteRowLength), colors[i]);
    t->setFilter(TextureFilter::Nearest);
    t->setWrap(TextureWrap::Clamp);
    t->markChanged();
    return t;
}

glm::vec2 paletteUv(std::size_t index, std::size_t count) {
    float w = static_cast<float>(paletteWidth(count));
    float h = static_cast<float>(paletteHeight(count));
    // Half a texel is added to hit the centre: index 17 of 20 gives (1.5 / 16, 1.5 / 2) = (0.094,
    // 0.75).
    return {(static_cast<float>(index % kPaletteRowLength) + 0.5f) / w,
            (static_cast<float>(index / kPaletteRowLength) + 0.5f) / h};
}

glm::mat4 placement(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    glm::mat4 m = glm::mat4_cast(rotation);
    // Scaling the columns of the rotation equals multiplying by the scale on the right, so a part
    // is scaled along its own axes before it turns.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.f);
    return m;
}

std::size_t MeshBuilder::colorIndex(Color color) {
    auto it = std::find(colors_.begin(), colors_.end(), color);
    if (it != colors_.end()) return static_cast<std::size_t>(it - colors_.begin());
    colors_.push_back(color);
    return colors_.size() - 1;
}

MeshBuilder& MeshBuilder::add(const Mesh& mesh, const glm::mat4& transform, Color color) {
    return add(mesh, transform, color, Taper{});
}

MeshBuilder& MeshBuilder::add(const Mesh& mesh, const glm::mat4& transform, Color color,
                              const Taper& taper) {
    // Tested before anything is stored, so a skipped part leaves neither vertices nor a palette
    // colour behind.
    if (vertices_.size() + mesh.vertices().size() > std::numeric_limits<std::uint32_t>::max()) {
        Log::error("[MeshBuilder]: " + mesh.name() + " would pass the 32-bit index limit; skipped");
        return *this;
    }
    TaperMap map{taper, mesh.bounds().min().y, mesh.bounds().size().y};
    bool tapered = taper.top != glm::vec2(1.f) || taper.shiftZ != 0.f;
    glm::mat3 linear(transform);
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // Must be read before the loop appends, since the mesh's own indices count from its first
    // vertex.
    auto base = static_cast<std::uint32_t>(vertices_.size());
    auto palette = static_cast<std::uint32_t>(colorIndex(color));
    for (const Vertex& v : mesh.vertices()) {
        glm::vec3 p = v.position;
        glm::vec3 n = v.normal;
        if (tapered) {
            // The normal needs the Jacobian at the untapered point, so it is bent before p is
            // overwritten.
            n = glm::transpose(glm::inverse(map.jacobian(p))) * n;
            p = map.apply(p);
        }
        Vertex out;
        out.position = glm::vec3(transform * glm::vec4(p, 1.f));
        out.normal = safeNormalize(normalMatrix * n, v.normal);
        vertices_.push_back(out);
        vertexColor_.push_back(palette);
    }
    // A mirroring placement turns the winding inside out; swap two corners to undo it.
    bool mirrored = glm::determinant(linear) < 0.f;
    const auto& idx = mesh.indices();
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        indices_.push_back(base + idx[i]);
        indices_.push_back(base + idx[mirrored ? i + 2 : i + 1]);
        indices_.push_back(base + idx[mirrored ? i + 1 : i + 2]);
    }
    return *this;
}

std::shared_ptr<Mesh> MeshBuilder::build(std::string name) const {
    std::vector<Vertex> vertices = vertices_;
    for (std::size_t i = 0; i < vertices.size(); ++i)
        vertices[i].uv = paletteUv(vertexColor_[i], colors_.size());
    return std::make_shared<Mesh>(std::move(name), std::move(vertices), indices_);
}

}  // namespace gridlock
