#pragma once
// The board's surface: three parking strips drawn with one "Pattern" material whose texture
// is made here, and the free-standing decorative parking lots beside the board.
//
// The pattern tile is three bays across (u) and five cells deep (v). v runs from the
// board's outer edge inwards on the near and far strips, so the bay marks and the edge line
// sit at the board's near and far edges; the middle strip samples only the plain band, so
// stretching it to any depth shows plain asphalt.

#include <memory>
#include <string>

#include "content/models/scenery_pieces.h"
#include "platform/core/scene_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace Kestrel::Models {

// Pattern texture size: pixels per bay across and per cell deep.
inline constexpr int kPatternBayPixels = 48;
inline constexpr int kPatternCellPixels = 32;
inline constexpr int kPatternBays = 3;
inline constexpr int kPatternCells = 5;

// White where there is paint, black elsewhere; repeats across.
std::shared_ptr<gridlock::Texture> makeParkingPatternTexture();
// "Pattern" with the texture, the play look (dark asphalt, crisp white lines) and the calm
// start/win look (lighter asphalt, lines faded into it). _Tiling set for the authored board.
std::shared_ptr<gridlock::Material> makeParkingPatternMaterial(int boardWidth,
                                                               const EnvironmentLook& look);

enum class ParkingStrip {
    Near,    // bottomParking: x in [-1, 0], z in [-1, 0]; v = 0 at z = -1
    Middle,  // middleParking: x in [0, 1], z in [0, 1]; plain band only, under the others
    Far,     // topParking: x in [0, 1], z in [0, 1]; v = 0 at z = 1
};
std::shared_ptr<gridlock::Mesh> parkingStripMesh(ParkingStrip strip);

gridlock::SceneObject* buildParkingStrip(gridlock::Transform& parent, const std::string& name,
                                         ParkingStrip strip,
                                         const std::shared_ptr<gridlock::Material>& material);

// A small lot of `bays` bays with a parked car or two, its near-left corner at the origin of
// the returned object, bays opening towards -z.
gridlock::SceneObject* buildFreeParking(gridlock::Transform& parent, const std::string& name,
                                        glm::vec3 position, int bays, int parkedCars, int colorSeed,
                                        const EnvironmentLook& look);

}  // namespace Kestrel::Models
