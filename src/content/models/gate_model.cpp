// The moving obstacle: a housing in the ground with a striped blade that rises out of it
// (yellow and black in town, red and white in winter, planks in the desert). The blade is the
// movable part: raised at its rest position, sunk below the housing at (0, -kGateSunkDepth, 0).

#include "content/models/model_colors.h"
#include "content/models/model_parts.h"
#include "content/models/obstacle_model.h"
#include "content/models/obstacle_reaction.h"

namespace Kestrel::Models {

namespace P = Palette;

ObstacleModel BuildGate(gridlock::SceneObject& parent, const GateColors& c) {
    ObstacleFrame f = makeObstacleFrame(parent, "Gate", HitReaction{8.f, 0.92f, 0.3f}, 0.4f);
    const float housingTop = 0.07f;
    gridlock::MeshBuilder base;
    addRoundedBox(base, {0.f, housingTop * 0.5f, 0.f}, {0.92f, housingTop, 0.5f}, 0.03f, 1,
                  c.housing);
    // Hazard corners on the housing and the dark slot the blade comes out of.
    for (float s : {-1.f, 1.f})
        addBox(base, {s * 0.38f, housingTop + 0.002f, 0.f}, {0.12f, 0.006f, 0.46f}, c.bandA);
    addBox(base, {0.f, housingTop + 0.003f, 0.f}, {0.66f, 0.006f, 0.2f}, c.bandB);
    addMergedRenderer(*f.body, base, "Gate Housing", 0.4f);

    gridlock::SceneObject* blade = addChild(*f.body, "Blade");
    f.model.movablePart = blade;
    gridlock::MeshBuilder m;
    // The blade with its lamp reaches just under housingTop + kGateSunkDepth, so that sunk
    // its top is hidden inside the housing.
    const float lampRadius = 0.05f;
    const float bottom = 0.f, height = housingTop + kGateSunkDepth - 0.015f - 2.f * lampRadius;
    const int bands = 5;
    const float bandHeight = (height - 0.06f) / bands;
    for (int i = 0; i < bands; ++i) {
        float y = bottom + bandHeight * (static_cast<float>(i) + 0.5f);
        addBox(m, {0.f, y, 0.f}, {0.64f, bandHeight, 0.16f}, i % 2 == 0 ? c.bandA : c.bandB);
    }
    addRoundedBox(m, {0.f, height - 0.03f, 0.f}, {0.66f, 0.06f, 0.18f}, 0.025f, 1, c.bandA);
    addBlob(m, {0.f, height + lampRadius, 0.f}, glm::vec3(2.f * lampRadius), 4, 8, c.lamp);
    addMergedRenderer(*blade, m, "Gate Blade", 0.4f);
    return f.model;
}

}  // namespace Kestrel::Models
