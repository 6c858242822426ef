// Primitive meshes: closed, outward-facing, unit-sized; bad geometry is refused.

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/render/mesh.h"

namespace gridlock {
namespace {

// Reads back the vertices, indices and bounds of generated meshes and checks them by geometry. A
// table of shapes drives one loop, which compares extents with the expected size and then takes
// the index list three at a time to test each triangle's winding. The later tests pin the facing
// of the flat shapes, the sized builders and the refusal of bad index lists.
struct ShapeCase {
    const char* name;
    PrimitiveShape shape;
    glm::vec3 size;
};

TEST(Primitives, FacesPointOutwardAndAgreeWithTheirNormals) {
    const ShapeCase cases[] = {
        {"box", PrimitiveShape::Box, glm::vec3(1.f)},
        {"rounded box", PrimitiveShape::RoundedBox, glm::vec3(1.f)},
        {"cylinder", PrimitiveShape::Cylinder, glm::vec3(1.f)},
        {"sphere", PrimitiveShape::Sphere, glm::vec3(1.f)},
        {"cone", PrimitiveShape::Cone, glm::vec3(1.f)},
        {"plane", PrimitiveShape::Plane, glm::vec3(1.f, 0.f, 1.f)},
        {"quad", PrimitiveShape::Quad, glm::vec3(1.f, 1.f, 0.f)},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = *Mesh::primitive(c.shape);
        ASSERT_GT(m.triangleCount(), 0u);
        EXPECT_NEAR(m.bounds().size().x, c.size.x, 1e-4f);
        EXPECT_NEAR(m.bounds().size().y, c.size.y, 1e-4f);
        EXPECT_NEAR(m.bounds().size().z, c.size.z, 1e-4f);
        EXPECT_NEAR(glm::length(m.bounds().center), 0.f, 1e-4f);
        const auto& v = m.vertices();
        const auto& idx = m.indices();
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            glm::vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position,
                      d = v[idx[t + 2]].position;
            // The length of this cross product is twice the triangle's area. A collapsed triangle
            // gives about zero and would fail the strict comparisons below, so it is skipped.
            glm::vec3 face = glm::cross(b - a, d - a);
            if (glm::length(face) < 1e-7f) continue;  // degenerate slivers at seams
            // Left unnormalised, since only the sign of the dot product counts.
            glm::vec3 n = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
            ASSERT_GT(glm::dot(face, n), 0.f)
                << "triangle " << t / 3 << " is wound against its normals";
            // Flat shapes lie in a plane through the origin, so face and centre are perpendicular
            // and their dot product is 0, never above it.
            bool flat = c.shape == PrimitiveShape::Plane || c.shape == PrimitiveShape::Quad;
            if (!flat) {
                glm::vec3 centre = (a + b + d) / 3.f;
                ASSERT_GT(glm::dot(face, centre), 0.f) << "triangle " << t / 3 << " faces inwards";
            }
        }
    }
}

TEST(Primitives, PlaneFacesUpAndQuadFacesTheCamera) {
    EXPECT_EQ(Mesh::primitive(PrimitiveShape::Plane)->vertices().front().normal,
              glm::vec3(0, 1, 0));
    EXPECT_EQ(Mesh::primitive(PrimitiveShape::Quad)->vertices().front().normal,
              glm::vec3(0, 0, -1));
}

TEST(Primitives, SizedBuildersScaleTheirBounds) {
    EXPECT_EQ(Mesh::box({2.f, 3.f, 4.f})->bounds().size(), glm::vec3(2.f, 3.f, 4.f));
    // A radius of 5 is far beyond half the shortest side, 0.5, yet the height must stay 1.
    EXPECT_NEAR(Mesh::roundedBox({2.f, 1.f, 3.f}, 5.f)->bounds().size().y, 1.f,
                1e-4f);  // radius clamped
    EXPECT_NEAR(Mesh::cylinder(1.f, 4.f)->bounds().size().y, 4.f, 1e-4f);
}

TEST(MeshGeometry, RefusesIndicesThatNameNoVertex) {
    LogCapture log;
    Mesh m("Bad", {{}, {}, {}}, {0, 1, 2});
    // Two vertices allow indices 0 and 1 only.
    EXPECT_FALSE(m.setGeometry({{}, {}}, {0, 1, 2}));
    EXPECT_EQ(m.indices().size(), 3u);  // unchanged
    // Every index is in range here, but two of them make no whole triangle.
    EXPECT_FALSE(m.setGeometry({{}, {}, {}}, {0, 1}));
    EXPECT_TRUE(log.contains(LogLevel::Error, "[Mesh]: Bad: index 2 names no vertex"));
}

}  // namespace
}  // namespace gridlock
