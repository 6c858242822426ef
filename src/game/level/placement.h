#pragma once
// Where a placed car or obstacle stands: the placement rule shared by both.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Kestrel {

struct Placement {
    glm::vec3 position{0.f};  // centre of the footprint, at height 0
    glm::vec3 offset{0.f};    // from the grid anchor to the centre (the rotated half size)
    glm::quat rotation{1.f, 0.f, 0.f, 0.f};
};

// size (w, h) in cells, anchor cell (x, y), angle in degrees, levelRows = H.
Placement PlaceOnBoard(glm::ivec2 size, glm::ivec2 anchor, int angle, int levelRows);

// The corner correction of an angle: 90 or -270 -> (1, 0, 0); 180 or -180 -> (1, 0, -1);
// 270 or -90 -> (0, 0, -1); anything else nothing.
glm::vec3 AngleCorrection(int angle);

}  // namespace Kestrel
