// The road barrier: a red and white striped board across the cell on two posts with feet,
// a little warning lamp on top.

#include "content/models/model_colors.h"
#include "content/models/model_parts.h"
#include "content/models/obstacle_model.h"
#include "content/models/obstacle_reaction.h"

namespace Kestrel::Models {

namespace P = Palette;

ObstacleModel BuildBarrier(gridlock::SceneObject& parent) {
    ObstacleFrame f = makeObstacleFrame(parent, "Barrier", HitReaction{12.f, 0.9f, 0.32f}, 0.45f);
    gridlock::MeshBuilder b;
    const float postX = 0.36f;
    for (float s : {-1.f, 1.f}) {
        addRoundedBox(b, {s * postX, 0.035f, 0.f}, {0.14f, 0.07f, 0.7f}, 0.03f, 1, P::kRubber);
        addBox(b, {s * postX, 0.4f, 0.f}, {0.06f, 0.7f, 0.06f}, P::kSteel);
    }
    // The board: stripes as segments, slanted by alternating the colour order per row.
    const int stripes = 6;
    const float width = 0.9f, segment = width / stripes;
    const float rows[] = {0.62f, 0.44f};
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < stripes; ++i) {
            bool red = (i + row) % 2 == 0;
            float x = -width * 0.5f + segment * (static_cast<float>(i) + 0.5f);
            addBox(b, {x, rows[row], 0.f}, {segment, 0.16f, 0.06f},
                   red ? P::kBarrierRed : P::kWhitePaint);
        }
    }
    addCylinder(b, {postX, 0.75f, 0.f}, 0.05f, 0.08f, 10, P::kHazardYellow);
    addBlob(b, {postX, 0.86f, 0.f}, glm::vec3(0.09f), 4, 8, P::kSignYellow);
    addMergedRenderer(*f.body, b, "Barrier", 0.3f);
    return f.model;
}

}  // namespace Kestrel::Models
