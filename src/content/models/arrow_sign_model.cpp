// The arrow sign: a post with a big round sign whose arrow turns on taps, a middle arrow
// that spins now and then, and a pair of small arrows at the bottom that nudge sideways.

#include <string>

#include "content/models/model_colors.h"
#include "content/models/model_layers.h"
#include "content/models/model_parts.h"
#include "content/models/prop_models.h"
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

constexpr float kLean = 20.f;  // the signs lean back to face the camera above the board

// An arrow pointing +x in the x-y plane, its middle at the origin, facing -z.
void addArrow(MeshBuilder& b, glm::vec3 centre, float length, float thickness,
              gridlock::Color color) {
    float shaft = length * 0.58f;
    addBox(b, centre + glm::vec3(-length * 0.5f + shaft * 0.5f, 0.f, 0.f),
           {shaft, thickness, 0.03f}, color);
    // The head: a four-sided cone lying on its side with its tip along +x, flattened across
    // the sign: seen from the front it is a triangle.
    glm::quat q = turn({0.f, 0.f, -90.f});
    glm::vec3 base = centre + glm::vec3(-length * 0.5f + shaft - 0.02f, 0.f, 0.f);
    b.add(*gridlock::Mesh::cone(thickness * 1.45f, length - shaft + 0.02f, 4),
          gridlock::placement(base + q * glm::vec3(0.f, (length - shaft + 0.02f) * 0.5f, 0.f), q,
                              {1.f, 1.f, 0.25f}),
          color);
}

std::shared_ptr<AnimationClip> turnClip(int step) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::string("Top Arrow ") + std::to_string(step + 1);
    clip->length = 0.45f;
    float from = -90.f * static_cast<float>(step), to = from - 90.f;
    AnimationTrack t;
    t.path = "Top Sign/Top Arrow";
    t.property = AnimatedProperty::Rotation;
    t.x = Curve::linear(0.f, 0.f, 0.45f, 0.f);
    t.y = Curve::linear(0.f, 0.f, 0.45f, 0.f);
    t.z = Curve({{0.f, from, 0.f, 0.f},
                 {0.28f, to - 12.f, 0.f, 0.f},
                 {0.38f, to + 4.f, 0.f, 0.f},
                 {0.45f, to, 0.f, 0.f}});
    AnimationTrack pop;
    pop.path = "Top Sign";
    pop.property = AnimatedProperty::Scale;
    Curve s({{0.f, 1.f, 0.f, 0.f}, {0.12f, 1.15f, 0.f, 0.f}, {0.45f, 1.f, 0.f, 0.f}});
    pop.x = s;
    pop.y = s;
    pop.z = Curve::linear(0.f, 1.f, 0.45f, 1.f);
    clip->tracks = {t, pop};
    return clip;
}

std::shared_ptr<const gridlock::AnimatorController> arrowController() {
    auto c = std::make_shared<gridlock::AnimatorController>();
    c->states.push_back({"Idle", nullptr, 1.f});

    auto spin = std::make_shared<AnimationClip>();
    spin->name = "Middle Spin";
    spin->length = 0.8f;
    AnimationTrack m;
    m.path = "Middle Arrow";
    m.property = AnimatedProperty::Rotation;
    m.x = Curve::linear(0.f, 0.f, 0.8f, 0.f);
    m.y = Curve::easeInOut(0.f, 0.f, 0.8f, 360.f);
    m.z = Curve::linear(0.f, 0.f, 0.8f, 0.f);
    spin->tracks = {m};
    c->states.push_back({"Middle Spin", spin, 1.f});
    c->transitions.push_back({"", kMiddleArrowTrigger, "Middle Spin"});
    c->transitions.push_back({"Middle Spin", "", "Idle"});

    auto nudge = std::make_shared<AnimationClip>();
    nudge->name = "Bottom Nudge";
    nudge->length = 0.9f;
    AnimationTrack n;
    n.path = "Bottom Arrows";
    n.property = AnimatedProperty::Position;
    float y = 0.95f;
    n.x = Curve({{0.f, 0.f, 0.f, 0.f},
                 {0.15f, 0.12f, 0.f, 0.f},
                 {0.3f, 0.f, 0.f, 0.f},
                 {0.45f, 0.12f, 0.f, 0.f},
                 {0.6f, 0.f, 0.f, 0.f},
                 {0.9f, 0.f, 0.f, 0.f}});
    n.y = Curve::linear(0.f, y, 0.9f, y);
    nudge->tracks = {n};
    c->states.push_back({"Bottom Nudge", nudge, 1.f});
    c->transitions.push_back({"", kBottomArrowTrigger, "Bottom Nudge"});
    c->transitions.push_back({"Bottom Nudge", "", "Idle"});

    // The top arrow's turns hold their last pose: the arrow keeps pointing where it turned.
    for (int i = 0; i < 4; ++i) {
        std::string state = "Top Turn " + std::to_string(i + 1);
        c->states.push_back({state, turnClip(i), 1.f});
        c->transitions.push_back({"", kTopArrowTriggers[i], state});
    }
    return c;
}

}  // namespace

ArrowSignModel buildArrowSign(gridlock::Transform& parent, glm::vec3 position, float yawDegrees,
                              const EnvironmentLook& look) {
    ArrowSignModel m;
    m.object = addChild(parent, "Arrow Sign", position, {0.f, yawDegrees, 0.f});
    m.object->setLayer(kPropLayer);
    m.object->addComponent<gridlock::BoxCollider>(glm::vec3(1.1f, 2.6f, 0.6f),
                                                  glm::vec3(0.f, 1.3f, 0.f));

    MeshBuilder post;
    addCylinder(post, {0.f, 0.f, 0.f}, 0.11f, 0.08f, 8, P::kPole);
    addCylinder(post, {0.f, 0.f, 0.f}, 0.045f, 2.25f, 8, P::kSteel);
    addMergedRenderer(*m.object, post, "Arrow Sign Post", 0.5f);

    // Top: a round blue sign on the post; its arrow turns in the sign's plane.
    gridlock::SceneObject* top =
        addChild(*m.object, "Top Sign", {0.f, 2.05f, -0.07f}, {kLean, 0.f, 0.f});
    MeshBuilder disc;
    addCylinder(disc, {0.f, 0.f, 0.02f}, 0.36f, 0.04f, 18, P::kWhitePaint, turn({-90.f, 0.f, 0.f}));
    addCylinder(disc, {0.f, 0.f, 0.f}, 0.32f, 0.03f, 18, Color::hex(look.signColor),
                turn({-90.f, 0.f, 0.f}));
    addMergedRenderer(*top, disc, "Top Sign", 0.4f);
    gridlock::SceneObject* arrow = addChild(*top, "Top Arrow", {0.f, 0.f, -0.035f});
    MeshBuilder a;
    addArrow(a, {0.f, 0.f, 0.f}, 0.48f, 0.11f, P::kWhitePaint);
    addMergedRenderer(*arrow, a, "Top Arrow", 0.3f);

    // Middle: a yellow arrow board pointing right.
    gridlock::SceneObject* middle =
        addChild(*m.object, "Middle Arrow", {0.f, 1.45f, -0.06f}, {0.f, 0.f, 0.f});
    MeshBuilder mid;
    addRoundedBox(mid, {0.f, 0.f, 0.f}, {0.72f, 0.28f, 0.05f}, 0.04f, 1, P::kSignYellow,
                  turn({kLean, 0.f, 0.f}));
    MeshBuilder midArrow;
    addArrow(midArrow, {0.f, 0.f, 0.f}, 0.56f, 0.09f, P::kHazardBlack);
    auto arrowMesh = midArrow.build("Middle Arrow Mark");
    mid.add(*arrowMesh,
            gridlock::placement(turn({kLean, 0.f, 0.f}) * glm::vec3(0.f, 0.f, -0.03f),
                                turn({kLean, 0.f, 0.f})),
            P::kHazardBlack);
    addMergedRenderer(*middle, mid, "Middle Arrow", 0.4f);

    // Bottom: two small white-on-green arrows pointing both ways.
    gridlock::SceneObject* bottom = addChild(*m.object, "Bottom Arrows", {0.f, 0.95f, -0.06f});
    MeshBuilder low;
    glm::quat lean = turn({kLean, 0.f, 0.f});
    addRoundedBox(low, {0.f, 0.f, 0.f}, {0.7f, 0.34f, 0.05f}, 0.04f, 1, Color::hex(0x22a35a), lean);
    MeshBuilder pair;
    addArrow(pair, {0.08f, 0.07f, 0.f}, 0.4f, 0.07f, P::kWhitePaint);
    auto right = pair.build("Right");
    MeshBuilder pairLeft;
    pairLeft.add(*right, gridlock::placement({0.f, -0.14f, 0.f}, kNoTurn, {-1.f, 1.f, 1.f}),
                 P::kWhitePaint);
    auto left = pairLeft.build("Left");
    low.add(*right, gridlock::placement(lean * glm::vec3(0.f, 0.f, -0.03f), lean), P::kWhitePaint);
    low.add(*left, gridlock::placement(lean * glm::vec3(0.f, 0.f, -0.03f), lean), P::kWhitePaint);
    addMergedRenderer(*bottom, low, "Bottom Arrows", 0.4f);

    m.animator = m.object->addComponent<gridlock::Animator>(arrowController());
    return m;
}

}  // namespace Kestrel::Models
