#pragma once
// Our world has +z forward with +x to the right (a left-handed frame); the sound library's
// is right-handed with -z forward. Mirroring z maps one onto the other; used inside the
// audio module only.

#include <glm/glm.hpp>

namespace gridlock {

inline glm::vec3 toOpenAlSpace(glm::vec3 v) {
    return {v.x, v.y, -v.z};
}

}  // namespace gridlock
