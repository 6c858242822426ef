#pragma once
// The board's obstacles, each built under a parent and centred on its origin, filling its
// footprint: 1 x 1 cell, or 1 x 2 lying along local z (z from -1 to +1). Front is +z.
//
// Layout under the parent:
//   Model           the animator; the object to tilt as a whole
//     Body          what the hit clips squash and lean (the obstacle's meshes)
//     Collision Particle
// The animator's clips are fired by "Collided Trigger" (struck at the front, +z),
// "Collided 90 Degrees Trigger" (left, -x), "Collided 180 Degrees Trigger" (back, -z) and
// "Collided 270 Degrees Trigger" (right, +x); each leans the body away from the struck side
// for about 0.3 s and returns it to rest.

#include "content/models/scenery_pieces.h"
#include "platform/core/scene_object.h"
#include "platform/render/animator.h"
#include "platform/render/particle_emitter.h"

namespace Kestrel::Models {

struct ObstacleModel {
    gridlock::SceneObject* model = nullptr;
    gridlock::Animator* animator = nullptr;
    gridlock::ParticleEmitter* collisionParticle = nullptr;  // stopped
    // The gate's rising part: raised at local (0, 0, 0), sunk at (0, -0.85, 0). Null for
    // the other obstacles.
    gridlock::SceneObject* movablePart = nullptr;
};

// The gate's rising part travels this far down to sink out of sight.
inline constexpr float kGateSunkDepth = 0.85f;

struct BlockColors {
    gridlock::Color foot, body, top, bandA, bandB;
};
struct GateColors {
    gridlock::Color housing, bandA, bandB, lamp;
};

ObstacleModel BuildCone(gridlock::SceneObject& parent);                         // 1 x 1
ObstacleModel BuildBarrier(gridlock::SceneObject& parent);                      // 1 x 1
ObstacleModel BuildBlock(gridlock::SceneObject& parent, const BlockColors& c);  // 1 x 2
ObstacleModel BuildGate(gridlock::SceneObject& parent, const GateColors& c);    // 1 x 1, moving
// Winter's cone and barrier: a snowman with a carrot nose, a wooden sled on its side.
ObstacleModel BuildSnowman(gridlock::SceneObject& parent);  // 1 x 1
ObstacleModel BuildSled(gridlock::SceneObject& parent);     // 1 x 1
// The desert's: a potted cactus, a banded wooden barrel.
ObstacleModel BuildPottedCactus(gridlock::SceneObject& parent);  // 1 x 1
ObstacleModel BuildBarrel(gridlock::SceneObject& parent);        // 1 x 1

// The colours of the block and the gate of each environment look.
BlockColors BlockColorsOf(const EnvironmentLook& look);
GateColors GateColorsOf(const EnvironmentLook& look);

}  // namespace Kestrel::Models
