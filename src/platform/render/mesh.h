#pragma once
// Triangle meshes built in code. The primitive builders give meshes centred on the origin
// (a plane lies in y = 0 facing +y; a quad lies in z = 0 facing -z, towards a camera that
// looks along +z). The cached unit primitives are shared, which is what lets many renderers
// of the same shape and material be drawn in one batch.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/render/gpu_resource.h"

namespace gridlock {

struct Vertex {
    glm::vec3 position{0.f};
    glm::vec3 normal{0.f, 1.f, 0.f};
    glm::vec2 uv{0.f};
};

enum class PrimitiveShape { Box, RoundedBox, Cylinder, Sphere, Plane, Cone, Quad };

class Mesh : public GpuResource {
  public:
    Mesh() = default;
    Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);

    // Shared unit-sized primitives (size 1 along each axis, rounded box radius 0.15).
    static const std::shared_ptr<Mesh>& primitive(PrimitiveShape shape);

    static std::shared_ptr<Mesh> box(glm::vec3 size = glm::vec3(1.f));
    // A box whose edges and corners are rounded with the radius (clamped to half the
    // smallest side); `segments` steps per quarter circle.
    static std::shared_ptr<Mesh> roundedBox(glm::vec3 size, float radius, int segments = 4);
    static std::shared_ptr<Mesh> cylinder(float radius = 0.5f, float height = 1.f,
                                          int segments = 24);
    static std::shared_ptr<Mesh> sphere(float radius = 0.5f, int rings = 12, int segments = 24);
    static std::shared_ptr<Mesh> plane(float width = 1.f, float depth = 1.f);
    static std::shared_ptr<Mesh> cone(float radius = 0.5f, float height = 1.f, int segments = 24);
    static std::shared_ptr<Mesh> quad(float width = 1.f, float height = 1.f);

    const std::string& name() const { return name_; }
    const std::vector<Vertex>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    // Replaces the geometry; indices must name existing vertices (bad ones are refused with
    // an error line and the mesh is left unchanged).
    bool setGeometry(std::vector<Vertex> vertices, std::vector<std::uint32_t> indices);
    const Bounds& bounds() const { return bounds_; }
    std::size_t triangleCount() const { return indices_.size() / 3; }

  private:
    std::string name_;
    std::vector<Vertex> vertices_;
    std::vector<std::uint32_t> indices_;
    Bounds bounds_;
};

}  // namespace gridlock
