// The jersey block, two cells long along z: wide foot, sloping sides, narrow top, with
// bands near its ends. Concrete in town, ice under snow in winter, sandstone in the desert.

#include "content/models/model_colors.h"
#include "content/models/model_parts.h"
#include "content/models/obstacle_model.h"
#include "content/models/obstacle_reaction.h"

namespace Kestrel::Models {

namespace P = Palette;

ObstacleModel BuildBlock(gridlock::SceneObject& parent, const BlockColors& c) {
    ObstacleFrame f = makeObstacleFrame(parent, "Block", HitReaction{5.f, 0.95f, 0.3f}, 0.3f);
    gridlock::MeshBuilder b;
    const float length = 1.86f;
    addRoundedBox(b, {0.f, 0.07f, 0.f}, {0.74f, 0.14f, length}, 0.03f, 1, c.foot);
    addRoundedBox(b, {0.f, 0.14f + 0.22f, 0.f}, {0.7f, 0.44f, length - 0.02f}, 0.03f, 1, c.body,
                  kNoTurn, gridlock::Taper{{0.5f, 1.f}, 0.f});
    addRoundedBox(b, {0.f, 0.58f + 0.06f, 0.f}, {0.36f, 0.12f, length - 0.04f}, 0.04f, 1, c.top);
    // Bands across the top near each end, and the lifting slots at the foot.
    for (float s : {-1.f, 1.f}) {
        addBox(b, {0.f, 0.64f, s * 0.62f}, {0.372f, 0.125f, 0.16f}, c.bandA);
        addBox(b, {0.f, 0.64f, s * 0.44f}, {0.372f, 0.125f, 0.16f}, c.bandB);
        addBox(b, {0.f, 0.05f, s * 0.5f}, {0.76f, 0.06f, 0.18f}, P::kRubber);
    }
    addMergedRenderer(*f.body, b, "Block", 0.1f);
    return f.model;
}

}  // namespace Kestrel::Models
