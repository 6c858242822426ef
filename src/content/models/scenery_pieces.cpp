#include "content/models/scenery_pieces.h"

#include <algorithm>
#include <cmath>

#include "content/models/model_colors.h"
#include "content/models/model_parts.h"

namespace Kestrel::Models {

using gridlock::Color;
using gridlock::MeshBuilder;
namespace P = Palette;

namespace {

// Places points of a piece's own frame (turned by the piece's yaw about `at`).
struct Frame {
    glm::vec3 at;
    glm::quat q;
    glm::vec3 operator()(glm::vec3 local) const { return at + q * local; }
};

}  // namespace

void addTree(MeshBuilder& b, glm::vec3 at, float size, TreeKind kind) {
    float s = size;
    switch (kind) {
        case TreeKind::Round:
            addFrustum(b, at, 0.11f * s, 0.08f * s, 0.7f * s, 6, P::kTrunk);
            addBlob(b, at + glm::vec3(0.f, 1.05f * s, 0.f), glm::vec3(1.f, 0.95f, 1.f) * s, 5, 8,
                    P::kLeaf);
            addBlob(b, at + glm::vec3(0.22f * s, 1.35f * s, -0.12f * s), glm::vec3(0.6f) * s, 4, 7,
                    P::kLeafLight);
            break;
        case TreeKind::Tall:
            addFrustum(b, at, 0.1f * s, 0.07f * s, 0.9f * s, 6, P::kTrunk);
            addBlob(b, at + glm::vec3(0.f, 1.45f * s, 0.f), glm::vec3(0.7f, 1.5f, 0.7f) * s, 5, 8,
                    P::kLeafDark);
            break;
        case TreeKind::Pine:
            addFrustum(b, at, 0.09f * s, 0.07f * s, 0.4f * s, 6, P::kTrunk);
            addCone(b, at + glm::vec3(0.f, 0.3f * s, 0.f), 0.55f * s, 0.9f * s, 8, P::kLeafDark);
            addCone(b, at + glm::vec3(0.f, 0.8f * s, 0.f), 0.42f * s, 0.8f * s, 8, P::kLeaf);
            break;
    }
}

void addBush(MeshBuilder& b, glm::vec3 at, float size) {
    addBlob(b, at + glm::vec3(0.f, 0.22f * size, 0.f), glm::vec3(0.7f, 0.5f, 0.6f) * size, 4, 7,
            P::kLeaf);
    addBlob(b, at + glm::vec3(0.22f * size, 0.18f * size, 0.1f * size),
            glm::vec3(0.45f, 0.38f, 0.45f) * size, 4, 6, P::kLeafLight);
}

void addFlowerBed(MeshBuilder& b, glm::vec3 at, glm::vec2 size, int seed) {
    addRoundedBox(b, at + glm::vec3(0.f, 0.06f, 0.f), {size.x, 0.12f, size.y}, 0.04f, 1, P::kTrunk);
    addBox(b, at + glm::vec3(0.f, 0.125f, 0.f), {size.x - 0.1f, 0.01f, size.y - 0.1f},
           Color::hex(0x7a5a3c));
    const Color flowers[] = {P::kFlowerPink, P::kFlowerYellow, P::kFlowerWhite};
    int nx = std::max(1, static_cast<int>(size.x / 0.28f));
    int nz = std::max(1, static_cast<int>(size.y / 0.28f));
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(nx) - 0.5f;
            float z = (static_cast<float>(j) + 0.5f) / static_cast<float>(nz) - 0.5f;
            glm::vec3 p = at + glm::vec3(x * (size.x - 0.15f), 0.18f, z * (size.y - 0.15f));
            Color c = flowers[static_cast<std::size_t>(i * 7 + j * 3 + seed) % 3];
            addBlob(b, p, glm::vec3(0.14f), 3, 5, c);
        }
}

void addHouse(MeshBuilder& b, glm::vec3 at, float yawDegrees, glm::vec2 fp, Color wall,
              Color roof) {
    Frame f{at, yaw(yawDegrees)};
    const float wallHeight = 1.3f, roofHeight = 0.8f;
    addRoundedBox(b, f({0.f, wallHeight * 0.5f, 0.f}), {fp.x, wallHeight, fp.y}, 0.05f, 1, wall,
                  f.q);
    // A gable roof: a box tapered to a ridge along x, with eaves.
    addRoundedBox(b, f({0.f, wallHeight + roofHeight * 0.5f - 0.02f, 0.f}),
                  {fp.x + 0.24f, roofHeight, fp.y + 0.3f}, 0.03f, 1, roof, f.q,
                  gridlock::Taper{{1.f, 0.06f}, 0.f});
    addBox(b, f({fp.x * 0.3f, wallHeight + roofHeight * 0.7f, 0.1f}), {0.22f, 0.6f, 0.22f},
           Color::hex(0xb0604d), f.q);
    // Door and windows on the front (-z), windows on the sides.
    float front = -fp.y * 0.5f - 0.01f;
    addBox(b, f({-fp.x * 0.2f, 0.38f, front}), {0.34f, 0.72f, 0.04f}, P::kDoor, f.q);
    addBox(b, f({fp.x * 0.2f, 0.78f, front}), {0.44f, 0.38f, 0.04f}, P::kWindow, f.q);
    addBox(b, f({fp.x * 0.2f, 0.78f, front - 0.01f}), {0.5f, 0.05f, 0.05f}, P::kAwningWhite, f.q);
    for (float s : {-1.f, 1.f})
        addBox(b, f({s * (fp.x * 0.5f + 0.01f), 0.8f, 0.f}), {0.04f, 0.36f, fp.y * 0.4f},
               P::kWindow, f.q);
}

void addShop(MeshBuilder& b, glm::vec3 at, float yawDegrees, glm::vec2 fp, Color wall,
             Color awning) {
    Frame f{at, yaw(yawDegrees)};
    const float height = 1.6f;
    addRoundedBox(b, f({0.f, height * 0.5f, 0.f}), {fp.x, height, fp.y}, 0.05f, 1, wall, f.q);
    addRoundedBox(b, f({0.f, height + 0.05f, 0.f}), {fp.x + 0.1f, 0.1f, fp.y + 0.1f}, 0.03f, 1,
                  Color::hex(0xf1ece2), f.q);
    float front = -fp.y * 0.5f - 0.01f;
    // Shop window, door, and a striped awning leaning out over them.
    addBox(b, f({fp.x * 0.12f, 0.62f, front}), {fp.x * 0.56f, 0.62f, 0.04f}, P::kWindow, f.q);
    addBox(b, f({-fp.x * 0.32f, 0.45f, front}), {0.36f, 0.86f, 0.04f}, P::kDoor, f.q);
    const int stripes = std::max(3, static_cast<int>(fp.x / 0.3f));
    float seg = fp.x / static_cast<float>(stripes);
    glm::quat tilt = f.q * glm::angleAxis(glm::radians(-25.f), glm::vec3(1, 0, 0));
    for (int i = 0; i < stripes; ++i) {
        float x = -fp.x * 0.5f + seg * (static_cast<float>(i) + 0.5f);
        addBox(b, f({x, 1.12f, front - 0.22f}), {seg, 0.04f, 0.5f},
               i % 2 == 0 ? awning : P::kAwningWhite, tilt);
    }
    for (float s : {-1.f, 1.f})
        addBox(b, f({s * (fp.x * 0.5f + 0.01f), 0.9f, 0.f}), {0.04f, 0.4f, fp.y * 0.5f}, P::kWindow,
               f.q);
}

void addBench(MeshBuilder& b, glm::vec3 at, float yawDegrees) {
    Frame f{at, yaw(yawDegrees)};
    for (float s : {-1.f, 1.f})
        addBox(b, f({s * 0.32f, 0.14f, 0.f}), {0.06f, 0.28f, 0.32f}, P::kPole, f.q);
    addBox(b, f({0.f, 0.29f, 0.f}), {0.85f, 0.05f, 0.32f}, P::kBenchWood, f.q);
    addBox(b, f({0.f, 0.48f, 0.15f}), {0.85f, 0.16f, 0.04f}, P::kBenchWood, f.q);
}

void addStreetLamp(MeshBuilder& b, glm::vec3 at, float yawDegrees) {
    Frame f{at, yaw(yawDegrees)};
    addCylinder(b, at, 0.07f, 0.1f, 8, P::kPole);
    addCylinder(b, at, 0.04f, 1.9f, 6, P::kPole);
    addBox(b, f({0.f, 1.88f, -0.18f}), {0.06f, 0.05f, 0.4f}, P::kPole, f.q);
    addRoundedBox(b, f({0.f, 1.82f, -0.36f}), {0.2f, 0.1f, 0.26f}, 0.04f, 1, P::kPole, f.q);
    addBox(b, f({0.f, 1.765f, -0.36f}), {0.15f, 0.02f, 0.2f}, P::kLampGlow, f.q);
}

void addHydrant(MeshBuilder& b, glm::vec3 at) {
    addCylinder(b, at, 0.09f, 0.36f, 8, P::kBarrierRed);
    addBlob(b, at + glm::vec3(0.f, 0.36f, 0.f), glm::vec3(0.18f), 4, 8, P::kBarrierRed);
    addCylinder(b, at + glm::vec3(-0.14f, 0.2f, 0.f), 0.04f, 0.28f, 6, P::kBarrierRed,
                turn({0.f, 0.f, 90.f}));
}

void addSidewalk(MeshBuilder& b, glm::vec2 from, glm::vec2 to) {
    glm::vec2 lo = glm::min(from, to), hi = glm::max(from, to);
    glm::vec2 size = hi - lo, mid = (lo + hi) * 0.5f;
    const float h = 0.06f;
    addBox(b, {mid.x, h * 0.5f - 0.01f, mid.y}, {size.x, h, size.y}, P::kSidewalkEdge);
    addFlat(b, lo + glm::vec2(0.08f), hi - glm::vec2(0.08f), h - 0.01f + 0.001f, P::kSidewalk);
}

void addPatch(MeshBuilder& b, glm::vec2 from, glm::vec2 to, Color color, float height) {
    addFlat(b, from, to, height, color);
}

void addPond(MeshBuilder& b, glm::vec3 at, glm::vec2 size) {
    addBlob(b, at + glm::vec3(0.f, 0.f, 0.f), {size.x + 0.3f, 0.08f, size.y + 0.3f}, 3, 14,
            Color::hex(0xbfb8ab));
    addBlob(b, at + glm::vec3(0.f, 0.01f, 0.f), {size.x, 0.08f, size.y}, 3, 14,
            Color::hex(0x5ab8e8));
}

void addFence(MeshBuilder& b, glm::vec3 from, glm::vec3 to) {
    glm::vec3 d = to - from;
    float len = glm::length(d);
    if (len < 1e-3f) return;
    float angle = glm::degrees(std::atan2(-d.z, d.x));
    glm::quat q = yaw(angle);
    int posts = std::max(2, static_cast<int>(len / 0.5f) + 1);
    for (int i = 0; i < posts; ++i) {
        glm::vec3 p = from + d * (static_cast<float>(i) / static_cast<float>(posts - 1));
        addBox(b, p + glm::vec3(0.f, 0.22f, 0.f), {0.06f, 0.44f, 0.06f}, P::kAwningWhite, q);
    }
    glm::vec3 mid = (from + to) * 0.5f;
    addBox(b, mid + glm::vec3(0.f, 0.32f, 0.f), {len, 0.05f, 0.03f}, P::kAwningWhite, q);
    addBox(b, mid + glm::vec3(0.f, 0.16f, 0.f), {len, 0.05f, 0.03f}, P::kAwningWhite, q);
}

}  // namespace Kestrel::Models
