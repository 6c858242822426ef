#pragma once
// What every obstacle shares: the Model/Body frame, the animator with its four hit clips and
// the dust burst. Each obstacle builder fills the Body with its own meshes.

#include <memory>
#include <string>

#include "content/models/obstacle_model.h"
#include "platform/render/animator.h"

namespace Kestrel::Models {

inline constexpr const char* kCollidedFront = "Collided Trigger";
inline constexpr const char* kCollidedLeft = "Collided 90 Degrees Trigger";
inline constexpr const char* kCollidedBack = "Collided 180 Degrees Trigger";
inline constexpr const char* kCollidedRight = "Collided 270 Degrees Trigger";

// How strongly an obstacle reacts: tall light things lean far, heavy blocks barely move.
struct HitReaction {
    float leanDegrees = 14.f;
    float squash = 0.86f;  // height factor at the bottom of the squash
    float length = 0.32f;  // seconds
};

// Clips that lean the object at `bodyPath` (relative to the animator) away from each side.
std::shared_ptr<const gridlock::AnimatorController> obstacleHitController(
    const std::string& bodyPath, const HitReaction& reaction);

// Makes Model (with its animator), Body and the dust emitter (at `dustHeight`) under the
// parent; the caller adds meshes to the returned Body.
struct ObstacleFrame {
    ObstacleModel model;
    gridlock::SceneObject* body = nullptr;
};
ObstacleFrame makeObstacleFrame(gridlock::SceneObject& parent, const std::string& name,
                                const HitReaction& reaction, float dustHeight);

}  // namespace Kestrel::Models
