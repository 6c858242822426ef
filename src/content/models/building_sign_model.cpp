// The building sign: a shop with a big ice-cream sign standing on its roof. A tap tips the
// sign back: it wobbles forwards, falls onto the roof, bounces once and stays lying there.

#include <algorithm>
#include <memory>

#include "content/models/model_colors.h"
#include "content/models/model_layers.h"
#include "content/models/model_parts.h"
#include "content/models/prop_models.h"
#include "content/models/scenery_pieces.h"
#include "platform/physics/box_collider.h"

namespace Kestrel::Models {

using gridlock::AnimatedProperty;
using gridlock::AnimationClip;
using gridlock::AnimationTrack;
using gridlock::Color;
using gridlock::Curve;
using gridlock::MeshBuilder;
namespace P = Palette;

namespace {

constexpr float kShopHeight = 1.6f;  // the shop's walls (scenery_pieces' addShop)
constexpr float kRoofTop = kShopHeight + 0.1f;
constexpr float kSignHeight = 1.05f;  // from the roof to the top of the ice cream
constexpr float kCollapsedAngle = 90.f;

std::shared_ptr<AnimationClip> fallClip() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Sign Falls";
    clip->length = 0.9f;
    AnimationTrack t;
    t.path = "Sign";
    t.property = AnimatedProperty::Rotation;
    t.x = Curve({{0.f, 0.f, 0.f, 0.f},
                 {0.14f, -9.f, 0.f, 0.f},
                 {0.5f, kCollapsedAngle + 6.f, 0.f, 0.f},
                 {0.64f, kCollapsedAngle - 7.f, 0.f, 0.f},
                 {0.78f, kCollapsedAngle + 2.f, 0.f, 0.f},
                 {0.9f, kCollapsedAngle, 0.f, 0.f}});
    t.y = Curve::linear(0.f, 0.f, 0.9f, 0.f);
    t.z = Curve::linear(0.f, 0.f, 0.9f, 0.f);
    clip->tracks = {t};
    return clip;
}

std::shared_ptr<const gridlock::AnimatorController> signController() {
    auto c = std::make_shared<gridlock::AnimatorController>();
    c->states.push_back({"Standing", nullptr, 1.f});
    // No way back: the fallen state's clip ends on its last pose and stays there.
    c->states.push_back({"Fallen", fallClip(), 1.f});
    c->transitions.push_back({"Standing", kHasFallenTrigger, "Fallen"});
    return c;
}

// The sign in its own frame: its pivot is the bottom of its legs at the back, on the roof,
// so that turning about x tips it back onto the roof.
void addSign(MeshBuilder& b, float width, const EnvironmentLook& look) {
    const Color board = Color::hex(look.roofs[0]), trim = P::kWhitePaint;
    for (float s : {-1.f, 1.f})
        addBox(b, {s * width * 0.3f, 0.08f, -0.04f}, {0.06f, 0.16f, 0.06f}, P::kPole);
    addRoundedBox(b, {0.f, 0.4f, -0.05f}, {width, 0.5f, 0.1f}, 0.05f, 1, trim);
    addRoundedBox(b, {0.f, 0.4f, -0.085f}, {width - 0.1f, 0.4f, 0.06f}, 0.04f, 1, board);
    // Three dots across the board read as lettering from afar.
    for (int i = -1; i <= 1; ++i)
        addBlob(b, {static_cast<float>(i) * width * 0.25f, 0.4f, -0.12f}, {0.16f, 0.16f, 0.05f}, 3,
                8, P::kSignYellow);
    // The ice cream on top: a waffle cone tip down and two scoops.
    glm::quat tipDown = turn({180.f, 0.f, 0.f});
    addCone(b, {0.f, 0.92f, -0.05f}, 0.14f, 0.3f, 10, Color::hex(0xe3a857), tipDown);
    addBlob(b, {0.f, 0.95f, -0.05f}, glm::vec3(0.3f, 0.24f, 0.3f), 5, 10, P::kFlowerPink);
    addBlob(b, {0.03f, kSignHeight, -0.06f}, glm::vec3(0.22f, 0.18f, 0.22f), 4, 9, P::kFlowerWhite);
    addBlob(b, {0.05f, kSignHeight + 0.08f, -0.08f}, glm::vec3(0.07f), 3, 6, P::kBarrierRed);
}

}  // namespace

BuildingSignModel buildBuildingSign(gridlock::Transform& parent, glm::vec3 position,
                                    float yawDegrees, glm::vec2 footprint,
                                    const EnvironmentLook& look) {
    BuildingSignModel m;
    m.object = addChild(parent, "Building Sign", position, {0.f, yawDegrees, 0.f});
    m.object->setLayer(kPropLayer);
    const float height = kRoofTop + kSignHeight + 0.1f;
    m.object->addComponent<gridlock::BoxCollider>(glm::vec3(footprint.x, height, footprint.y),
                                                  glm::vec3(0.f, height * 0.5f, 0.f));

    MeshBuilder shop;
    addShop(shop, {0.f, 0.f, 0.f}, 0.f, footprint, Color::hex(look.walls[3]),
            Color::hex(look.signColor));
    addMergedRenderer(*m.object, shop, "Building Sign Shop", 0.25f);

    // Near the front edge of the roof, so that it falls onto the roof, not over the back.
    const float signZ = -footprint.y * 0.5f + 0.3f;
    gridlock::SceneObject* sign = addChild(*m.object, "Sign", {0.f, kRoofTop, signZ});
    MeshBuilder s;
    addSign(s, std::min(footprint.x - 0.3f, 1.6f), look);
    addMergedRenderer(*sign, s, "Building Sign Board", 0.35f);

    m.animator = m.object->addComponent<gridlock::Animator>(signController());
    return m;
}

}  // namespace Kestrel::Models
