// Winter's 1-cell obstacles: a snowman (three snowballs, a carrot nose, a scarf and a hat),
// and a wooden sled stood on its side with a red seat.

#include "content/models/model_colors.h"
#include "content/models/model_parts.h"
#include "content/models/obstacle_model.h"
#include "content/models/obstacle_reaction.h"

namespace Kestrel::Models {

using gridlock::Color;
namespace P = Palette;

ObstacleModel BuildSnowman(gridlock::SceneObject& parent) {
    ObstacleFrame f = makeObstacleFrame(parent, "Snowman", HitReaction{16.f, 0.84f, 0.34f}, 0.3f);
    gridlock::MeshBuilder b;
    const Color snow = Color::hex(0xfafcff), shade = Color::hex(0xdce8f3);
    addBlob(b, {0.f, 0.2f, 0.f}, {0.68f, 0.44f, 0.68f}, 6, 12, shade);
    addBlob(b, {0.f, 0.24f, 0.f}, {0.64f, 0.46f, 0.64f}, 6, 12, snow);
    addBlob(b, {0.f, 0.56f, 0.f}, glm::vec3(0.44f), 6, 12, snow);
    addBlob(b, {0.f, 0.84f, 0.f}, glm::vec3(0.32f), 6, 12, snow);
    // Scarf, carrot nose (facing the front, +z), coal eyes and buttons, a top hat.
    addCylinder(b, {0.f, 0.68f, 0.f}, 0.17f, 0.06f, 12, Color::hex(0xd9362b));
    addBox(b, {0.1f, 0.6f, 0.16f}, {0.07f, 0.16f, 0.04f}, Color::hex(0xd9362b));
    addCone(b, {0.f, 0.84f, 0.14f}, 0.035f, 0.16f, 6, Color::hex(0xff8a1f), turn({90.f, 0.f, 0.f}));
    for (float s : {-1.f, 1.f})
        addBlob(b, {s * 0.06f, 0.9f, 0.14f}, glm::vec3(0.04f), 3, 5, P::kHazardBlack);
    for (float y : {0.48f, 0.58f})
        addBlob(b, {0.f, y, 0.22f}, glm::vec3(0.045f), 3, 5, P::kHazardBlack);
    addCylinder(b, {0.f, 0.97f, 0.f}, 0.17f, 0.025f, 12, P::kHazardBlack);
    addCylinder(b, {0.f, 0.99f, 0.f}, 0.11f, 0.16f, 12, P::kHazardBlack);
    addMergedRenderer(*f.body, b, "Snowman", 0.3f);
    return f.model;
}

ObstacleModel BuildSled(gridlock::SceneObject& parent) {
    ObstacleFrame f = makeObstacleFrame(parent, "Sled", HitReaction{12.f, 0.9f, 0.32f}, 0.4f);
    gridlock::MeshBuilder b;
    const Color wood = Color::hex(0xb9773f), dark = Color::hex(0x7a4a26);
    // Two runners curling up at the top, standing across the cell.
    for (float s : {-1.f, 1.f}) {
        addBox(b, {s * 0.36f, 0.42f, 0.f}, {0.05f, 0.84f, 0.06f}, P::kSteel);
        addBlob(b, {s * 0.36f, 0.86f, 0.04f}, {0.06f, 0.12f, 0.12f}, 3, 6, P::kSteel);
        addRoundedBox(b, {s * 0.36f, 0.03f, 0.f}, {0.12f, 0.06f, 0.5f}, 0.02f, 1, dark);
    }
    // Slats across, the top ones red for a seat.
    for (int i = 0; i < 5; ++i) {
        const float y = 0.18f + 0.14f * static_cast<float>(i);
        addRoundedBox(b, {0.f, y, 0.035f}, {0.86f, 0.1f, 0.04f}, 0.015f, 1,
                      i >= 3 ? Color::hex(0xd9362b) : wood);
    }
    // Snow on the top slat and at the foot.
    addBlob(b, {0.f, 0.77f, 0.05f}, {0.8f, 0.08f, 0.12f}, 3, 8, Color::hex(0xfafcff));
    addBlob(b, {0.f, 0.02f, 0.f}, {0.9f, 0.1f, 0.6f}, 3, 8, Color::hex(0xfafcff));
    addMergedRenderer(*f.body, b, "Sled", 0.3f);
    return f.model;
}

}  // namespace Kestrel::Models
