#pragma once
// What a ray query found. The pointers stay valid until the scene changes; keep a Ref to
// hold on to the object across frames.

#include <glm/glm.hpp>

namespace gridlock {

class Collider;
class SceneObject;
class Body;

struct RaycastHit {
    Collider* collider = nullptr;   // the collider that was hit
    SceneObject* object = nullptr;  // its object
    Body* body = nullptr;           // the body it moves with, null for a static collider
    glm::vec3 point{0.f};           // where the ray met the surface, world space
    glm::vec3 normal{0.f};          // the surface normal there, unit length
    float distance = 0.f;           // from the ray's origin to the point
};

}  // namespace gridlock
