/*
 * Builds one striped unit-long curb and places it four times around the board, stretched to each
 * side's length. The board spans 0 to its width in x and 0 to its height in z, with the borders
 * lying outside it. All four objects share one mesh and one material, so a change to either shows
 * on every side.
 */
#include "content/models/border_model.h"

#include <memory>

#include "content/models/model_colors.h"
#include "content/models/model_layers.h"
#include "content/models/model_parts.h"
#include "platform/physics/box_collider.h"

namespace Kestrel::Models {

using gridlock::Color;
namespace P = Palette;

namespace {

// One curb mesh for all four: stretching along x stretches its stripes with it.
std::shared_ptr<gridlock::Mesh> curbMesh(gridlock::MeshBuilder& b, const EnvironmentLook& look) {
    // An odd count makes both ends curbDark, since stripes 0 and 8 are both even.
    const int stripes = 9;
    const float segment = 1.f / stripes;
    for (int i = 0; i < stripes; ++i) {
        // Centre of stripe i: i = 0 gives about -0.444 and i = 8 about 0.444, so the stripes fill
        // -0.5 to 0.5 exactly.
        float x = -0.5f + segment * (static_cast<float>(i) + 0.5f);
        addBox(b, {x, kBorderHeight * 0.5f, 0.f}, {segment, kBorderHeight, kBorderWidth},
               Color::hex(i % 2 == 0 ? look.curbDark : look.curbLight));
    }
    return b.build("Curb");
}

gridlock::SceneObject* makeBorder(gridlock::Transform& parent, const std::string& name,
                                  glm::vec3 position, float yawDegrees, float length,
                                  const std::shared_ptr<gridlock::Mesh>& mesh,
                                  const std::shared_ptr<gridlock::Material>& material) {
    gridlock::SceneObject* o = addChild(parent, name, position, {0.f, yawDegrees, 0.f});
    // Works as a length only because the mesh and the collider are 1 long in x; height and width
    // keep their size.
    o->transform().setLocalScale({length, 1.f, 1.f});
    o->setLayer(kBorderLayer);
    auto* r = o->addComponent<gridlock::MeshRenderer>(mesh, material);
    r->setCastShadows(false);
    // Raised by half its height so that it stands on the ground like the curb.
    o->addComponent<gridlock::BoxCollider>(glm::vec3(1.f, kBorderBlockHeight, kBorderWidth),
                                           glm::vec3(0.f, kBorderBlockHeight * 0.5f, 0.f));
    return o;
}

}  // namespace

BorderPieces buildBorders(gridlock::Transform& parent, int boardWidth, int boardHeight,
                          const EnvironmentLook& look) {
    const float w = static_cast<float>(boardWidth), h = static_cast<float>(boardHeight);
    gridlock::MeshBuilder b;
    auto mesh = curbMesh(b, look);
    auto material = paletteMaterial(b, 0.2f);
    BorderPieces p;
    // The 90 degree yaw lays local x along z, so the length comes from the board's height. A
    // height of 8 gives 6.5, from z = 0.75 to 7.25; 1.5 or less would leave no positive scale.
    p.left = makeBorder(parent, "Left Border", {-kBorderOffset, 0.f, h * 0.5f}, 90.f, h - 1.5f,
                        mesh, material);
    p.right = makeBorder(parent, "Right Border", {w + kBorderOffset, 0.f, h * 0.5f}, 90.f, h - 1.5f,
                         mesh, material);
    p.top = makeBorder(parent, "Top Border", {w * 0.5f, 0.f, h + kBorderOffset}, 0.f, w - 1.5f,
                       mesh, material);
    p.bottom = makeBorder(parent, "Bottom Border", {w * 0.5f, 0.f, -kBorderOffset}, 0.f, w - 1.5f,
                          mesh, material);
    return p;
}

}  // namespace Kestrel::Models
