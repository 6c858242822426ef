#pragma once
// Merges many meshes into one. Each part is placed by its own transform and coloured by one
// texel of a small palette texture (its uvs all point at that texel), so a model made of
// dozens of primitives is one mesh, one material and one renderer: a property block on that
// renderer (a grey-out, a shine) then acts on the whole model, and identical models batch.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/color.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace gridlock {

// Palette layout: colours one texel each, row by row, at most this many to a row.
inline constexpr int kPaletteRowLength = 16;

// A texture holding the colours one texel each (nearest filtering, clamped), laid out as
// paletteUv expects. An empty list gives one white texel.
std::shared_ptr<Texture> makePaletteTexture(const std::vector<Color>& colors);
// The centre of texel `index` in the palette texture of `count` colours.
glm::vec2 paletteUv(std::size_t index, std::size_t count);

// Bends a part in its own space before it is placed: the part's top (its highest vertices)
// is scaled across by `top` (x and z, relative to its bottom) and shifted along z by
// `shiftZ`, linearly in height. A cabin with a sloping windscreen is a tapered box.
struct Taper {
    glm::vec2 top{1.f, 1.f};
    float shiftZ = 0.f;
};

// A placement: translate(position) * rotate(rotation) * scale(scale).
glm::mat4 placement(glm::vec3 position, glm::quat rotation = glm::quat(1.f, 0.f, 0.f, 0.f),
                    glm::vec3 scale = glm::vec3(1.f));

class MeshBuilder {
  public:
    // Appends the mesh moved by `transform` (normals follow, also under non-uniform scale;
    // a mirroring transform keeps the faces turned outwards), all of it in `color`.
    MeshBuilder& add(const Mesh& mesh, const glm::mat4& transform, Color color);
    MeshBuilder& add(const Mesh& mesh, const glm::mat4& transform, Color color, const Taper& taper);

    std::size_t vertexCount() const { return vertices_.size(); }
    std::size_t indexCount() const { return indices_.size(); }
    std::size_t triangleCount() const { return indices_.size() / 3; }
    bool empty() const { return indices_.empty(); }

    // The colours used, each once, in order of first use: the palette's texels.
    const std::vector<Color>& colors() const { return colors_; }
    std::shared_ptr<Texture> paletteTexture() const { return makePaletteTexture(colors_); }
    // The merged mesh, every vertex's uv on its part's palette texel. The builder keeps its
    // parts, so more can be added and another mesh built.
    std::shared_ptr<Mesh> build(std::string name) const;

  private:
    std::size_t colorIndex(Color color);

    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<std::uint32_t> vertexColor_;  // palette index of each vertex
    std::vector<Color> colors_;
};

}  // namespace gridlock
