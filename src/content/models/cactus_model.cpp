// The desert's 1-cell obstacles: a round cactus with a pink flower in a clay pot, and a
// wooden barrel with iron hoops.

#include "content/models/model_colors.h"
#include "content/models/model_parts.h"
#include "content/models/obstacle_model.h"
#include "content/models/obstacle_reaction.h"

namespace Kestrel::Models {

using gridlock::Color;
namespace P = Palette;

ObstacleModel BuildPottedCactus(gridlock::SceneObject& parent) {
    ObstacleFrame f =
        makeObstacleFrame(parent, "Potted Cactus", HitReaction{16.f, 0.86f, 0.34f}, 0.3f);
    gridlock::MeshBuilder b;
    const Color clay = Color::hex(0xc8553d), clayDark = Color::hex(0xa24431);
    addFrustum(b, {0.f, 0.f, 0.f}, 0.24f, 0.32f, 0.34f, 14, clay);
    addCylinder(b, {0.f, 0.3f, 0.f}, 0.34f, 0.08f, 14, clayDark);
    addCylinder(b, {0.f, 0.36f, 0.f}, 0.29f, 0.02f, 14, Color::hex(0x8a5a33));
    // The cactus: a tall ribbed body and one arm, little white spines.
    const Color green = Color::hex(0x2f8f5a), light = Color::hex(0x4fb06f);
    addBlob(b, {0.f, 0.62f, 0.f}, {0.4f, 0.6f, 0.4f}, 6, 10, green);
    for (int i = 0; i < 6; ++i) {
        const glm::quat q = yaw(60.f * static_cast<float>(i));
        addBlob(b, glm::vec3(0.f, 0.62f, 0.f) + q * glm::vec3(0.16f, 0.f, 0.f),
                {0.08f, 0.56f, 0.1f}, 4, 6, light, q);
    }
    addCylinder(b, {0.18f, 0.62f, 0.f}, 0.07f, 0.16f, 8, green, turn({0.f, 0.f, -90.f}));
    addBlob(b, {0.3f, 0.72f, 0.f}, {0.14f, 0.26f, 0.14f}, 4, 8, light);
    addBlob(b, {0.f, 0.94f, 0.f}, {0.14f, 0.1f, 0.14f}, 3, 8, P::kFlowerPink);
    addMergedRenderer(*f.body, b, "Potted Cactus", 0.3f);
    return f.model;
}

ObstacleModel BuildBarrel(gridlock::SceneObject& parent) {
    ObstacleFrame f = makeObstacleFrame(parent, "Barrel", HitReaction{10.f, 0.9f, 0.32f}, 0.4f);
    gridlock::MeshBuilder b;
    const Color wood = Color::hex(0xb07a45), woodDark = Color::hex(0x8a5a33);
    // Staves bulging at the middle: two frusta, hoops over them.
    addFrustum(b, {0.f, 0.f, 0.f}, 0.3f, 0.36f, 0.42f, 16, wood);
    addFrustum(b, {0.f, 0.42f, 0.f}, 0.36f, 0.3f, 0.42f, 16, wood);
    for (float y : {0.08f, 0.3f, 0.54f, 0.76f})
        addFrustum(b, {0.f, y, 0.f}, y < 0.42f ? 0.31f + 0.14f * y : 0.42f - 0.14f * (y - 0.42f),
                   y < 0.42f ? 0.32f + 0.14f * y : 0.41f - 0.14f * (y - 0.42f), 0.05f, 16,
                   P::kSteel);
    addCylinder(b, {0.f, 0.84f, 0.f}, 0.28f, 0.01f, 16, woodDark);
    addMergedRenderer(*f.body, b, "Barrel", 0.3f);
    return f.model;
}

}  // namespace Kestrel::Models
