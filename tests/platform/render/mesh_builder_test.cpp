// Merging meshes: counts and index offsets, placement of positions and normals, the palette
// texel each part's uvs land on, tapering, and faces that stay outward under mirroring.

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include "platform/render/mesh_builder.h"

namespace gridlock {
namespace {

// Merges primitive shapes with MeshBuilder and checks the result vertex by vertex against the
// source meshes. Each added part brings a transform and a colour; build() joins the parts in the
// order they were added, and the colours end up as texels of a small palette texture that the uvs
// point at. The comparisons rely on that order: part k's vertices start after those of all earlier
// parts. No renderer is needed, since the palette is sampled here on the CPU.
const Color kRed = Color::hex(0xe84a5f);
const Color kBlue = Color::hex(0x3a86ff);

// The palette colour a uv samples (nearest texel).
Color sample(const Texture& t, glm::vec2 uv) {
    // Scaling and cutting off the fraction picks the texel: in a palette two wide, u = 0.25 gives
    // 0 and u = 0.75 gives 1. A uv of exactly 1 would land past the last texel.
    return t.pixel(static_cast<int>(uv.x * static_cast<float>(t.width())),
                   static_cast<int>(uv.y * static_cast<float>(t.height())));
}

void expectColor(Color actual, Color expected) {
    // One step of an 8-bit channel, the most that rounding to bytes may cost.
    EXPECT_NEAR(actual.r, expected.r, 1.f / 255.f);
    EXPECT_NEAR(actual.g, expected.g, 1.f / 255.f);
    EXPECT_NEAR(actual.b, expected.b, 1.f / 255.f);
}

TEST(MeshBuilder, PartsKeepTheirTrianglesWithIndicesShiftedPastEarlierParts) {
    const Mesh& box = *Mesh::primitive(PrimitiveShape::Box);
    const Mesh& cone = *Mesh::primitive(PrimitiveShape::Cone);
    MeshBuilder b;
    EXPECT_TRUE(b.empty());
    // add() returns the builder, so parts can be chained; their order here fixes the offsets
    // checked below.
    b.add(box, glm::mat4(1.f), kRed).add(cone, glm::mat4(1.f), kBlue);
    EXPECT_EQ(b.vertexCount(), box.vertices().size() + cone.vertices().size());
    EXPECT_EQ(b.indexCount(), box.indices().size() + cone.indices().size());
    auto mesh = b.build("Merged");
    ASSERT_EQ(mesh->indices().size(), b.indexCount());
    EXPECT_EQ(mesh->name(), "Merged");
    // The cone's triangles name the cone's vertices, which follow the box's.
    auto offset = static_cast<std::uint32_t>(box.vertices().size());
    // If the box had 24 vertices, the cone's index 5 would have to read 29.
    for (std::size_t i = 0; i < cone.indices().size(); ++i)
        ASSERT_EQ(mesh->indices()[box.indices().size() + i], cone.indices()[i] + offset);
}

TEST(MeshBuilder, PlacementMovesPositionsAndTurnsNormals) {
    const Mesh& box = *Mesh::primitive(PrimitiveShape::Box);
    glm::quat quarterTurn = glm::angleAxis(glm::half_pi<float>(), glm::vec3(0, 1, 0));
    glm::vec3 at(2.f, 0.5f, -1.f), size(2.f, 1.f, 4.f);
    MeshBuilder b;
    // The size applies along the box's own axes before the turn; the other way round, the x and z
    // extents below would be swapped.
    b.add(box, placement(at, quarterTurn, size), kRed);
    auto mesh = b.build("Box");
    // Turned a quarter about y, the 2 x 1 x 4 box spans 4 along x and 2 along z.
    EXPECT_NEAR(mesh->bounds().size().x, 4.f, 1e-5f);
    EXPECT_NEAR(mesh->bounds().size().y, 1.f, 1e-5f);
    EXPECT_NEAR(mesh->bounds().size().z, 2.f, 1e-5f);
    // The primitive is centred on its origin, so the centre of the bounds is the position itself.
    EXPECT_NEAR(glm::length(mesh->bounds().center - at), 0.f, 1e-5f);
    for (std::size_t i = 0; i < box.vertices().size(); ++i) {
        // The turn alone gives the expected normal although the size is uneven, because a box's
        // normals lie along the axes being scaled and keep their direction.
        glm::vec3 expected = quarterTurn * box.vertices()[i].normal;
        glm::vec3 n = mesh->vertices()[i].normal;
        ASSERT_NEAR(glm::length(n - expected), 0.f, 1e-5f) << "vertex " << i;
    }
}

TEST(MeshBuilder, NonUniformScaleKeepsNormalsPerpendicularToTheSurface) {
    // A sphere squashed to a disc: normals must lean towards the flat sides, as the
    // inverse transpose says, and stay unit length.
    const Mesh& sphere = *Mesh::primitive(PrimitiveShape::Sphere);
    glm::vec3 scale(4.f, 0.5f, 1.f);
    MeshBuilder b;
    // The quaternion takes w first, so this is no rotation.
    b.add(sphere, placement(glm::vec3(0.f), glm::quat(1, 0, 0, 0), scale), kRed);
    auto mesh = b.build("Disc");
    for (std::size_t i = 0; i < sphere.vertices().size(); ++i) {
        glm::vec3 n0 = sphere.vertices()[i].normal;
        // For a pure scale the inverse transpose is a division by it: (0.6, 0.8, 0) becomes (0.15,
        // 1.6, 0), or about (0.09, 1, 0) at unit length, turned towards the flat side. Multiplying
        // by the scale would lean it the wrong way.
        glm::vec3 expected = glm::normalize(n0 / scale);
        glm::vec3 n = mesh->vertices()[i].normal;
        ASSERT_NEAR(glm::length(n), 1.f, 1e-5f);
        ASSERT_NEAR(glm::length(n - expected), 0.f, 1e-4f) << "vertex " << i;
    }
}

TEST(MeshBuilder, MirroredPartsStayWoundOutwards) {
    const Mesh& cone = *Mesh::primitive(PrimitiveShape::Cone);
    struct Case {
        const char* name;
        glm::vec3 scale;
    };
    // An odd number of negative axes reverses the winding and an even number does not: x alone and
    // y alone need their triangles turned round, x with z does not.
    const Case cases[] = {{"plain", {1, 1, 1}},
                          {"mirrored in x", {-1, 1, 1}},
                          {"mirrored in x and z", {-1, 1, -1}},
                          {"mirrored in y", {1, -2, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder b;
        b.add(cone, placement(glm::vec3(0.f), glm::quat(1, 0, 0, 0), c.scale), kRed);
        auto mesh = b.build("Cone");
        const auto& v = mesh->vertices();
        const auto& idx = mesh->indices();
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            glm::vec3 a = v[idx[t]].position, p = v[idx[t + 1]].position,
                      d = v[idx[t + 2]].position;
            // The cross product follows the order of the corners, so it points outwards only if
            // the winding is right.
            glm::vec3 face = glm::cross(p - a, d - a);
            // Triangles with almost no area have no usable direction and are skipped.
            if (glm::length(face) < 1e-7f) continue;
            // The sum is not normalised, as only the sign of the dot product counts.
            glm::vec3 n = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
            ASSERT_GT(glm::dot(face, n), 0.f) << "triangle " << t / 3;
        }
    }
}

TEST(MeshBuilder, EveryPartsUvsSampleItsOwnColourOnce) {
    const Mesh& box = *Mesh::primitive(PrimitiveShape::Box);
    const Color third = Color::hex(0xffd23f);
    MeshBuilder b;
    b.add(box, glm::mat4(1.f), kRed)
        .add(box, placement({3, 0, 0}), kBlue)
        .add(box, placement({6, 0, 0}), kRed)
        .add(box, placement({9, 0, 0}), third);
    ASSERT_EQ(b.colors().size(), 3u) << "a colour used twice is one texel";
    auto mesh = b.build("Boxes");
    auto palette = b.paletteTexture();
    // Nearest filtering keeps neighbouring palette colours from mixing.
    EXPECT_EQ(palette->filter(), TextureFilter::Nearest);
    const Color expected[] = {kRed, kBlue, kRed, third};
    // All four parts are the same box, so part k starts at vertex k * n.
    std::size_t n = box.vertices().size();
    for (std::size_t part = 0; part < 4; ++part) {
        SCOPED_TRACE(part);
        glm::vec2 uv = mesh->vertices()[part * n].uv;
        expectColor(sample(*palette, uv), expected[part]);
        for (std::size_t i = 0; i < n; ++i)
            ASSERT_EQ(mesh->vertices()[part * n + i].uv, uv) << "the whole part on one texel";
    }
}

TEST(MeshBuilder, LargePalettesWrapIntoRows) {
    std::vector<Color> colors;
    // Red rises while blue falls in steps of 1/19, far more than the tolerance of 1/255, so a
    // wrong texel cannot pass for the right one.
    for (int i = 0; i < 20; ++i)
        colors.push_back(
            Color(static_cast<float>(i) / 19.f, 0.5f, 1.f - static_cast<float>(i) / 19.f));
    auto t = makePaletteTexture(colors);
    EXPECT_EQ(t->width(), kPaletteRowLength);
    // Twenty colours do not fit into one row, so this also covers the step to the second.
    EXPECT_EQ(t->height(), 2);
    for (std::size_t i = 0; i < colors.size(); ++i) {
        SCOPED_TRACE(i);
        glm::vec2 uv = paletteUv(i, colors.size());
        // Strictly inside the texture on both axes, as sample() needs to stay in range.
        ASSERT_GT(uv.x, 0.f);
        ASSERT_LT(uv.x, 1.f);
        ASSERT_GT(uv.y, 0.f);
        ASSERT_LT(uv.y, 1.f);
        expectColor(sample(*t, uv), colors[i]);
    }
    // No colours still make a texture of one texel, never one of size zero.
    auto empty = makePaletteTexture({});
    EXPECT_EQ(empty->width(), 1);
    EXPECT_EQ(empty->height(), 1);
}

TEST(MeshBuilder, TaperNarrowsAndShiftsTheTopOnly) {
    const Mesh& box = *Mesh::primitive(PrimitiveShape::Box);  // y from -0.5 to 0.5
    MeshBuilder b;
    // The top's x and z are scaled by 0.5 and 0.8, then z is shifted by -0.1: the corner (0.5,
    // 0.5, 0.5) goes to (0.25, 0.5, 0.5 * 0.8 - 0.1 = 0.3).
    b.add(box, glm::mat4(1.f), kRed, Taper{{0.5f, 0.8f}, -0.1f});
    auto mesh = b.build("Tapered");
    for (std::size_t i = 0; i < box.vertices().size(); ++i) {
        glm::vec3 p0 = box.vertices()[i].position;
        glm::vec3 p = mesh->vertices()[i].position;
        if (p0.y < 0.f) {
            ASSERT_EQ(p, p0) << "the bottom is untouched";
        } else {
            ASSERT_NEAR(p.x, p0.x * 0.5f, 1e-6f);
            ASSERT_NEAR(p.z, p0.z * 0.8f - 0.1f, 1e-6f);
        }
    }
    // The front face leans back: its normal gains an upward part.
    for (std::size_t i = 0; i < box.vertices().size(); ++i) {
        // Picks the front face by its normal in the untouched box. Its top edge moves back from z
        // = 0.5 to 0.3 over a height of 1, so the normal leans up by about 0.2, well over the
        // bound below.
        if (box.vertices()[i].normal != glm::vec3(0, 0, 1)) continue;
        glm::vec3 n = mesh->vertices()[i].normal;
        EXPECT_NEAR(glm::length(n), 1.f, 1e-5f);
        EXPECT_GT(n.y, 0.05f);
        EXPECT_GT(n.z, 0.5f);
    }
}

TEST(MeshBuilder, BuildingTwiceGivesTheSameMeshAndMorePartsCanFollow) {
    MeshBuilder b;
    b.add(*Mesh::primitive(PrimitiveShape::Box), glm::mat4(1.f), kRed);
    auto first = b.build("A");
    // Building does not use up the parts, so a second call gives the same mesh.
    auto again = b.build("A");
    ASSERT_EQ(first->vertices().size(), again->vertices().size());
    for (std::size_t i = 0; i < first->vertices().size(); ++i)
        ASSERT_EQ(first->vertices()[i].uv, again->vertices()[i].uv);
    b.add(*Mesh::primitive(PrimitiveShape::Box), placement({2, 0, 0}), kBlue);
    auto second = b.build("B");
    EXPECT_EQ(second->vertices().size(), 2 * first->vertices().size());
    // With two colours the palette is two texels wide, so the first part's uv moved.
    EXPECT_NE(second->vertices().front().uv, first->vertices().front().uv);
    // The palette is taken after the last add, as the second mesh was; uvs and texture match only
    // when they come from the same set of colours.
    expectColor(sample(*b.paletteTexture(), second->vertices().front().uv), kRed);
}

}  // namespace
}  // namespace gridlock
