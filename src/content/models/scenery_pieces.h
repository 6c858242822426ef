#pragma once
// Low-poly scenery appended to a MeshBuilder: the surroundings merge all their static
// pieces into one mesh per side. Each piece stands on y = 0 at `at`, turned by `yawDegrees`
// (its front, where a building has its door, faces -z before turning: towards the camera).
// The environment skin's look gives the colours and, by its style, the kind of piece: in
// winter trees are snowy pines and bushes snow mounds, in the desert trees are palms and
// cacti and houses flat-roofed adobe.

#include <glm/glm.hpp>

#include "content/skins/environment_skin_designs.h"
#include "platform/core/color.h"
#include "platform/render/mesh_builder.h"

namespace Kestrel::Models {

using EnvironmentLook = Skins::EnvironmentSkinDesign;

enum class TreeKind { Round, Tall, Pine };

void addTree(gridlock::MeshBuilder& b, const EnvironmentLook& look, glm::vec3 at, float size,
             TreeKind kind);
void addBush(gridlock::MeshBuilder& b, const EnvironmentLook& look, glm::vec3 at, float size);
void addFlowerBed(gridlock::MeshBuilder& b, const EnvironmentLook& look, glm::vec3 at,
                  glm::vec2 size, int seed);
// A house with a pitched roof (flat in the desert), windows, a door and a chimney.
void addHouse(gridlock::MeshBuilder& b, const EnvironmentLook& look, glm::vec3 at, float yawDegrees,
              glm::vec2 footprint, gridlock::Color wall, gridlock::Color roof);
// A flat-roofed shop with big windows and a striped awning over its front.
void addShop(gridlock::MeshBuilder& b, glm::vec3 at, float yawDegrees, glm::vec2 footprint,
             gridlock::Color wall, gridlock::Color awning);
void addBench(gridlock::MeshBuilder& b, glm::vec3 at, float yawDegrees);
void addStreetLamp(gridlock::MeshBuilder& b, glm::vec3 at, float yawDegrees);
void addHydrant(gridlock::MeshBuilder& b, glm::vec3 at);
// A raised paved slab from (x0, z0) to (x1, z1) with a darker curb edge all round.
void addSidewalk(gridlock::MeshBuilder& b, const EnvironmentLook& look, glm::vec2 from,
                 glm::vec2 to);
// A flat patch of a colour just above the ground (lawns, plazas, ponds).
void addPatch(gridlock::MeshBuilder& b, glm::vec2 from, glm::vec2 to, gridlock::Color color,
              float height = 0.004f);
// Water; frozen in winter, an oasis ringed with sand in the desert.
void addPond(gridlock::MeshBuilder& b, const EnvironmentLook& look, glm::vec3 at, glm::vec2 size);
// White pickets in town, a log fence elsewhere.
void addFence(gridlock::MeshBuilder& b, const EnvironmentLook& look, glm::vec3 from, glm::vec3 to);

}  // namespace Kestrel::Models
