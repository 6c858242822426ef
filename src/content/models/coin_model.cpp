/*
 * Builds a flat coin, centred on its origin with the axis along y, and attaches it to a scene
 * object as a renderer. Edge, faces, rims and stars go into one builder, which yields a single
 * mesh and its material. Later coins reuse that pair while it lives.
 */
#include "content/models/coin_model.h"

#include <memory>
#include <numbers>

#include "content/models/model_parts.h"

namespace Kestrel::Models {

using gridlock::Color;
using gridlock::MeshBuilder;

namespace {

constexpr Color kCoinEdge = Color::hex(0xe09a1c);
constexpr Color kCoinFace = Color::hex(0xffc230);
constexpr Color kCoinRim = Color::hex(0xffdc5e);
constexpr Color kCoinMark = Color::hex(0xfff0a6);
constexpr float kRadius = kCoinDiameter * 0.5f;
constexpr float kHalf = kCoinThickness * 0.5f;

// One face, `side` +1 for the top and -1 for the bottom: the rim and the star stand proud
// of the face, the face itself sits a hair inside the edge.
void addFace(MeshBuilder& b, float side) {
    const float faceY = side * (kHalf - 0.012f);
    // The disc starts 0.012 inside the edge's cap and is 0.014 thick, so it ends 0.002 beyond it
    // and the surfaces don't coincide. The bottom one is turned over to grow downwards.
    addCylinder(b, {0.f, faceY, 0.f}, kRadius * 0.84f, 0.014f, 24, kCoinFace,
                side > 0.f ? kNoTurn : turn({180.f, 0.f, 0.f}));
    const int rimParts = 24;
    const float rimRadius = kRadius * 0.9f;
    // 8% more than a 1/24 share of the circle, so neighbouring boxes overlap at mid-rim.
    const float rimLength = 2.f * std::numbers::pi_v<float> * rimRadius / rimParts * 1.08f;
    for (int i = 0; i < rimParts; ++i) {
        float a = 360.f * static_cast<float>(i) / static_cast<float>(rimParts);
        glm::quat q = yaw(a);
        addBox(b, q * glm::vec3(0.f, side * (kHalf + 0.004f), rimRadius),
               {rimLength, 0.016f, kRadius * 0.16f}, kCoinRim, q);
    }
    // The star: five flattened points round a pentagon.
    const float markY = side * (kHalf + 0.002f);
    for (int i = 0; i < 5; ++i) {
        glm::quat q = yaw(72.f * static_cast<float>(i)) * turn({90.f, 0.f, 0.f});
        const float length = kRadius * 0.5f, width = kRadius * 0.22f;
        glm::vec3 base(0.f, markY, 0.f);
        // The quarter turn about x lays the cone outwards and its local z upright, so the 0.14
        // scale flattens it against the face.
        b.add(*gridlock::Mesh::cone(width, length, 4),
              gridlock::placement(base + q * glm::vec3(0.f, length * 0.5f, 0.f), q,
                                  {1.f, 1.f, 0.14f}),
              kCoinMark);
    }
    // Reaches 0.006 either side of markY, so it needs no turn for the bottom face.
    addCylinder(b, {0.f, markY - 0.006f, 0.f}, kRadius * 0.18f, 0.012f, 5, kCoinMark);
}

struct CoinLook {
    std::shared_ptr<gridlock::Mesh> mesh;
    std::shared_ptr<gridlock::Material> material;
};

CoinLook buildLook() {
    MeshBuilder b;
    addCylinder(b, {0.f, -kHalf, 0.f}, kRadius, kCoinThickness, 28, kCoinEdge);
    addFace(b, 1.f);
    addFace(b, -1.f);
    return {b.build("Coin"), paletteMaterial(b, 0.9f)};
}

}  // namespace

gridlock::MeshRenderer* BuildCoin(gridlock::SceneObject& object) {
    static std::weak_ptr<gridlock::Mesh> sharedMesh;
    static std::weak_ptr<gridlock::Material> sharedMaterial;
    auto mesh = sharedMesh.lock();
    auto material = sharedMaterial.lock();
    // If either has expired both are rebuilt, keeping mesh and material from the same builder.
    if (!mesh || !material) {
        CoinLook look = buildLook();
        mesh = look.mesh;
        material = look.material;
        sharedMesh = mesh;
        sharedMaterial = material;
    }
    return object.addComponent<gridlock::MeshRenderer>(mesh, material);
}

}  // namespace Kestrel::Models
