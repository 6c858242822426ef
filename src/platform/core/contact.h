#pragma once
// What a component is told when its object's collider touches another one. The pointers
// are valid for the duration of the call only; keep a Ref to hold on to the other object.

#include <glm/glm.hpp>
#include <string_view>

namespace gridlock {

class SceneObject;
class Collider;
class Body;

struct Contact {
    Collider* collider = nullptr;   // the other collider
    SceneObject* object = nullptr;  // the other collider's object
    int layer = 0;                  // the other object's layer
    std::string_view tag;           // the other object's tag
    Body* body = nullptr;           // the other collider's body, null for a bare collider
    glm::vec3 point{0.f};           // a contact point in world space (triggers: the other's centre)
    glm::vec3 normal{0.f};          // pointing from the other collider towards this one
};

}  // namespace gridlock
