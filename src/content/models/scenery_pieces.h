#pragma once
// Low-poly scenery appended to a MeshBuilder: the surroundings merge all their static
// pieces into one mesh per side. Each piece stands on y = 0 at `at`, turned by `yawDegrees`
// (its front, where a building has its door, faces -z before turning: towards the camera).

#include <glm/glm.hpp>

#include "platform/core/color.h"
#include "platform/render/mesh_builder.h"

namespace Kestrel::Models {

enum class TreeKind { Round, Tall, Pine };

void addTree(gridlock::MeshBuilder& b, glm::vec3 at, float size, TreeKind kind);
void addBush(gridlock::MeshBuilder& b, glm::vec3 at, float size);
void addFlowerBed(gridlock::MeshBuilder& b, glm::vec3 at, glm::vec2 size, int seed);
// A house with a pitched roof, windows, a door and a chimney; footprint width x depth.
void addHouse(gridlock::MeshBuilder& b, glm::vec3 at, float yawDegrees, glm::vec2 footprint,
              gridlock::Color wall, gridlock::Color roof);
// A flat-roofed shop with big windows and a striped awning over its front.
void addShop(gridlock::MeshBuilder& b, glm::vec3 at, float yawDegrees, glm::vec2 footprint,
             gridlock::Color wall, gridlock::Color awning);
void addBench(gridlock::MeshBuilder& b, glm::vec3 at, float yawDegrees);
void addStreetLamp(gridlock::MeshBuilder& b, glm::vec3 at, float yawDegrees);
void addHydrant(gridlock::MeshBuilder& b, glm::vec3 at);
// A raised paved slab from (x0, z0) to (x1, z1) with a darker curb edge all round.
void addSidewalk(gridlock::MeshBuilder& b, glm::vec2 from, glm::vec2 to);
// A flat patch of a colour just above the ground (lawns, plazas, ponds).
void addPatch(gridlock::MeshBuilder& b, glm::vec2 from, glm::vec2 to, gridlock::Color color,
              float height = 0.004f);
void addPond(gridlock::MeshBuilder& b, glm::vec3 at, glm::vec2 size);
void addFence(gridlock::MeshBuilder& b, glm::vec3 from, glm::vec3 to);

}  // namespace Kestrel::Models
