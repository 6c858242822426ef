// The traffic cone: orange, two white bands, on a square black rubber base.

#include "content/models/model_colors.h"
#include "content/models/model_parts.h"
#include "content/models/obstacle_model.h"
#include "content/models/obstacle_reaction.h"

namespace Kestrel::Models {

namespace P = Palette;

ObstacleModel BuildCone(gridlock::SceneObject& parent) {
    ObstacleFrame f = makeObstacleFrame(parent, "Cone", HitReaction{18.f, 0.82f, 0.34f}, 0.3f);
    gridlock::MeshBuilder b;
    const float base = 0.07f, top = 0.92f, r0 = 0.3f, r1 = 0.05f;
    addRoundedBox(b, {0.f, base * 0.5f, 0.f}, {0.78f, base, 0.78f}, 0.05f, 1, P::kRubber);
    // The cone as stacked frusta so the bands sit flush with it, a hair proud.
    auto radiusAt = [&](float y) { return r0 + (r1 - r0) * (y - base) / (top - base); };
    struct Band {
        float from, to;
        gridlock::Color color;
        float proud;
    };
    const Band bands[] = {{base, 0.34f, P::kConeOrange, 0.f},
                          {0.34f, 0.46f, P::kWhitePaint, 0.006f},
                          {0.46f, 0.6f, P::kConeOrange, 0.f},
                          {0.6f, 0.7f, P::kWhitePaint, 0.006f},
                          {0.7f, top, P::kConeOrange, 0.f}};
    for (const Band& band : bands)
        addFrustum(b, {0.f, band.from, 0.f}, radiusAt(band.from) + band.proud,
                   radiusAt(band.to) + band.proud, band.to - band.from, 16, band.color);
    addBlob(b, {0.f, top, 0.f}, glm::vec3(r1 * 2.f), 4, 8, P::kConeOrange);
    addMergedRenderer(*f.body, b, "Cone", 0.35f);
    return f.model;
}

}  // namespace Kestrel::Models
