// The traffic light: a pole with a housing of three lamps. The lamps are one shared mesh and
// one unlit material coloured per lamp, so all of them are one batch; the dark twins sit in
// the same places, hidden until a lamp flickers off.

#include <memory>
#include <string>

#include "content/models/model_colors.h"
#include "content/models/model_layers.h"
#include "content/models/model_parts.h"
#include "content/models/prop_models.h"
#include "platform/physics/box_collider.h"
#include "platform/render/property_block.h"
#include "platform/render/shader.h"

namespace Kestrel::Models {

using gridlock::AnimatedProperty;
using gridlock::AnimationClip;
using gridlock::AnimationTrack;
using gridlock::Color;
using gridlock::Curve;
using gridlock::MeshBuilder;
namespace P = Palette;

namespace {

constexpr float kPoleHeight = 2.1f;
constexpr float kHousingHeight = 0.95f;
constexpr float kLampSpacing = 0.29f;
constexpr float kLampRadius = 0.095f;
constexpr float kLean = 15.f;  // the housing leans back to show its lamps to the camera

// Rotation keys on all three axes, so that either clip fully sets the pose it starts from.
AnimationTrack swingTrack(Curve x, Curve y, Curve z, float length) {
    AnimationTrack t;
    t.path = "Swing";
    t.property = AnimatedProperty::Rotation;
    t.x = x.empty() ? Curve::linear(0.f, 0.f, length, 0.f) : std::move(x);
    t.y = y.empty() ? Curve::linear(0.f, 0.f, length, 0.f) : std::move(y);
    t.z = z.empty() ? Curve::linear(0.f, 0.f, length, 0.f) : std::move(z);
    return t;
}

std::shared_ptr<const gridlock::AnimatorController> lightController() {
    auto c = std::make_shared<gridlock::AnimatorController>();
    c->states.push_back({"Idle", nullptr, 1.f});

    // Left alone, the light sways a little on its pole as if in the wind.
    auto sway = std::make_shared<AnimationClip>();
    sway->name = "Slight Rotation";
    sway->length = 1.6f;
    sway->tracks = {swingTrack({}, {},
                               Curve({{0.f, 0.f, 0.f, 0.f},
                                      {0.3f, 4.f, 0.f, 0.f},
                                      {0.75f, -3.f, 0.f, 0.f},
                                      {1.15f, 1.5f, 0.f, 0.f},
                                      {1.6f, 0.f, 0.f, 0.f}}),
                               sway->length)};
    c->states.push_back({"Slight Rotation", sway, 1.f});
    c->transitions.push_back({"", kSlightRotationTrigger, "Slight Rotation"});
    c->transitions.push_back({"Slight Rotation", "", "Idle"});

    // A tap spins it once round, overshooting a little, with a bob of the head.
    auto spin = std::make_shared<AnimationClip>();
    spin->name = "Tap Rotation";
    spin->length = 1.f;
    spin->tracks = {swingTrack(Curve({{0.f, 0.f, 0.f, 0.f},
                                      {0.2f, -6.f, 0.f, 0.f},
                                      {0.7f, 4.f, 0.f, 0.f},
                                      {1.f, 0.f, 0.f, 0.f}}),
                               Curve({{0.f, 0.f, 0.f, 0.f},
                                      {0.65f, 380.f, 0.f, 0.f},
                                      {0.82f, 354.f, 0.f, 0.f},
                                      {1.f, 360.f, 0.f, 0.f}}),
                               {}, spin->length)};
    c->states.push_back({"Tap Rotation", spin, 1.f});
    c->transitions.push_back({"", kTapRotationTrigger, "Tap Rotation"});
    c->transitions.push_back({"Tap Rotation", "", "Idle"});
    return c;
}

gridlock::SceneObject* addLamp(gridlock::SceneObject& head, const std::string& name, float y,
                               Color color, const std::shared_ptr<gridlock::Mesh>& mesh,
                               const std::shared_ptr<gridlock::Material>& material) {
    gridlock::SceneObject* lamp = addChild(head, name, {0.f, y, -0.13f});
    auto* r = lamp->addComponent<gridlock::MeshRenderer>(mesh, material);
    r->setCastShadows(false);
    gridlock::PropertyBlock block;
    block.setColor("_Color", color);
    r->setPropertyBlock(block);
    return lamp;
}

}  // namespace

TrafficLightModel buildTrafficLight(gridlock::Transform& parent, glm::vec3 position,
                                    float yawDegrees) {
    TrafficLightModel m;
    m.object = addChild(parent, "Traffic Light", position, {0.f, yawDegrees, 0.f});
    m.object->setLayer(kPropLayer);
    const float top = kPoleHeight + kHousingHeight + 0.1f;
    m.object->addComponent<gridlock::BoxCollider>(glm::vec3(0.7f, top, 0.7f),
                                                  glm::vec3(0.f, top * 0.5f, 0.f));

    // Everything turns about the foot of the pole: pole and housing are one mesh on the
    // swinging part, the lamps hang from the leaning head so they can be switched alone.
    gridlock::SceneObject* swing = addChild(*m.object, "Swing");
    const glm::vec3 headAt(0.f, kPoleHeight + kHousingHeight * 0.5f, 0.f);
    const glm::quat lean = turn({kLean, 0.f, 0.f});
    auto onHead = [&](glm::vec3 p) { return headAt + lean * p; };
    MeshBuilder light;
    addRoundedBox(light, {0.f, 0.05f, 0.f}, {0.3f, 0.1f, 0.3f}, 0.03f, 1, P::kPole);
    addCylinder(light, {0.f, 0.f, 0.f}, 0.05f, kPoleHeight, 8, P::kPole);
    addRoundedBox(light, onHead({0.f, 0.f, 0.f}), {0.34f, kHousingHeight, 0.24f}, 0.06f, 2,
                  P::kHousing, lean);
    addRoundedBox(light, onHead({0.f, 0.f, 0.1f}), {0.46f, kHousingHeight + 0.1f, 0.04f}, 0.02f, 1,
                  P::kSignYellow, lean);  // the back plate, bright so it reads from afar
    for (int i = -1; i <= 1; ++i) {
        float y = static_cast<float>(i) * kLampSpacing;
        // A visor over each lamp.
        addBox(light, onHead({0.f, y + kLampRadius + 0.02f, -0.17f}), {0.24f, 0.025f, 0.1f},
               P::kHousing, lean);
    }
    addMergedRenderer(*swing, light, "Traffic Light", 0.5f);
    gridlock::SceneObject* head = addChild(*swing, "Head", headAt, {kLean, 0.f, 0.f});

    auto lampMesh = gridlock::Mesh::sphere(kLampRadius, 5, 10);
    auto lampMaterial = std::make_shared<gridlock::Material>(gridlock::Shader::find("Unlit"));
    m.topColoredLight =
        addLamp(*head, "Top Colored Light", kLampSpacing, P::kLightRed, lampMesh, lampMaterial);
    m.middleColoredLight =
        addLamp(*head, "Middle Colored Light", 0.f, P::kLightYellow, lampMesh, lampMaterial);
    m.bottomColoredLight = addLamp(*head, "Bottom Colored Light", -kLampSpacing, P::kLightGreen,
                                   lampMesh, lampMaterial);
    m.topGrayLight =
        addLamp(*head, "Top Gray Light", kLampSpacing, P::kLightOff, lampMesh, lampMaterial);
    m.middleGrayLight =
        addLamp(*head, "Middle Gray Light", 0.f, P::kLightOff, lampMesh, lampMaterial);
    m.bottomGrayLight =
        addLamp(*head, "Bottom Gray Light", -kLampSpacing, P::kLightOff, lampMesh, lampMaterial);
    for (gridlock::SceneObject* grey : {m.topGrayLight, m.middleGrayLight, m.bottomGrayLight})
        grey->setActive(false);

    m.animator = m.object->addComponent<gridlock::Animator>(lightController());
    return m;
}

}  // namespace Kestrel::Models
