#include "game/level/placement.h"

#include "platform/core/transform.h"

namespace Kestrel {

glm::vec3 AngleCorrection(int angle) {
    switch (angle) {
        case 90:
        case -270:
            return {1.f, 0.f, 0.f};
        case 180:
        case -180:
            return {1.f, 0.f, -1.f};
        case 270:
        case -90:
            return {0.f, 0.f, -1.f};
        default:
            return {0.f, 0.f, 0.f};
    }
}

Placement PlaceOnBoard(glm::ivec2 size, glm::ivec2 anchor, int angle, int levelRows) {
    Placement p;
    // Through Euler angles, as the objects themselves are turned, so that the rotation
    // (and the yaw read back from it) is exactly the one the object will carry.
    p.rotation = gridlock::Transform::fromEuler({0.f, static_cast<float>(angle), 0.f});
    p.offset = p.rotation *
               (glm::vec3(static_cast<float>(size.x), 0.f, -static_cast<float>(size.y)) * 0.5f);
    p.position =
        p.offset +
        glm::vec3(static_cast<float>(anchor.x), 0.f, static_cast<float>(levelRows - anchor.y)) +
        AngleCorrection(angle);
    return p;
}

}  // namespace Kestrel
