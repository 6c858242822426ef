/*
 * Assembles a small scene in code and returns a record of references to the parts that callers
 * want to inspect or drive. The helpers at the top make the boxes, the hop animation and the
 * particle bursts; buildDemoScene places them, then adds a world-space panel and a screen-space
 * page. The button's click handler ties the two halves together: it advances the record's click
 * count and passes the new colour and the hop trigger to the 3D objects.
 */
#include "platform/ui/demo_scene.h"

#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/render/render_settings.h"
#include "platform/ui/event_system.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/safe_area.h"

namespace gridlock {

namespace {

// The mesh decides the shape and the scale multiplies it. The ground therefore passes a scale of 1
// and a 60 by 60 plane mesh, while the boxes pass their size as the scale.
MeshRenderer* addBox(const std::string& name, glm::vec3 position, glm::vec3 scale,
                     const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& material) {
    SceneObject* o = SceneObject::create(name);
    o->transform().setPosition(position);
    o->transform().setLocalScale(scale);
    return o->addComponent<MeshRenderer>(mesh, material);
}

// "Hop" names the clip, the state and the trigger. The button's handler sets the trigger by that
// name, so renaming it means changing both places.
std::shared_ptr<AnimatorController> hopController() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Hop";
    clip->length = 0.6f;
    AnimationTrack up;
    up.property = AnimatedProperty::Position;
    // Starts and ends at 0.5, the height at which the hopper is placed, so it lands where it
    // stood; it peaks at 1.6 halfway through. Changing the hopper's resting height means changing
    // both end keys.
    up.y = Curve({{0.f, 0.5f, 0.f, 6.f}, {0.3f, 1.6f, 0.f, 0.f}, {0.6f, 0.5f, -6.f, 0.f}});
    AnimationTrack squash;
    squash.property = AnimatedProperty::Scale;
    squash.x = Curve::easeInOut(0.f, 1.f, 0.6f, 1.f);
    // Squashed to 0.7 at take-off, stretched to 1.2 at the peak, back to full height on landing.
    // The x and z curves run from 1 to 1, so the width stays constant.
    squash.y = Curve({{0.f, 0.7f, 0.f, 0.f}, {0.3f, 1.2f, 0.f, 0.f}, {0.6f, 1.f, 0.f, 0.f}});
    squash.z = Curve::easeInOut(0.f, 1.f, 0.6f, 1.f);
    clip->tracks = {up, squash};
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Idle", nullptr, 1.f}, {"Hop", clip, 1.f}};
    c->transitions = {{"", "Hop", "Hop"}, {"Hop", "", "Idle"}};
    return c;
}

ParticleEmitter* addBurst(glm::vec3 position, Color from, Color to, std::uint64_t seed) {
    SceneObject* o = SceneObject::create("Burst");
    o->transform().setPosition(position);
    ParticleSettings s;
    // Longer than the longest particle lifetime of 1.4, so the particles of one burst are gone
    // before the loop emits the next 60.
    s.duration = 1.5f;
    s.looping = true;
    s.playOnEnable = true;
    s.bursts = {{0.f, 60}};
    s.lifetimeMin = 0.9f;
    s.lifetimeMax = 1.4f;
    s.speedMin = 3.f;
    s.speedMax = 5.5f;
    s.sizeMin = 0.35f;
    s.sizeMax = 0.6f;
    s.gravity = 6.f;
    s.coneAngle = 35.f;
    s.sizeOverLife = Curve::linear(0.f, 1.f, 1.f, 0.3f);
    // Keeps the end colour from 0.7 onwards and lowers only its alpha, so particles fade out
    // instead of vanishing at full strength.
    s.colorOverLife = ColorGradient({{0.f, from}, {0.7f, to}, {1.f, to.withAlpha(0.f)}});
    auto* e = o->addComponent<ParticleEmitter>(s);
    e->setSeed(seed);
    return e;
}

}  // namespace

std::shared_ptr<DemoScene> buildDemoScene(const DemoOptions& options) {
    auto demo = std::make_shared<DemoScene>();
    // Filled first because the front box and the button image start on entry 0. The click handler
    // takes a remainder by the palette's size, so it must not be empty, and the tiles index it
    // modulo 4, so it needs at least four entries.
    demo->palette = {Color::hex(0xe8453c), Color::hex(0x3cb371), Color::hex(0xf2b632),
                     Color::hex(0x8a5cf5)};
    // Held until the function returns, so all objects below are created within it.
    Engine::BuildScope scope;

    SceneObject* events = SceneObject::create("EventSystem");
    events->addComponent<EventSystem>();

    // Camera above and in front of the board, looking down at it.
    SceneObject* cam = SceneObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform().setPosition({0.f, 9.f, -9.f});
    // A 42 degree pitch drops about 0.9 units per unit forward, so from a height of 9 the centre
    // of the view meets the ground 10 units ahead, near z = 1.
    cam->transform().setRotation(glm::angleAxis(glm::radians(42.f), glm::vec3(1, 0, 0)));
    demo->camera = cam->addComponent<Camera>();
    demo->camera->setFieldOfView(55.f);
    demo->camera->setBackgroundColor(Color::hex(0xbfe3f5));

    // Sun from the left and behind the camera, so shadows fall to the right and away.
    SceneObject* sun = SceneObject::create("Sun");
    // The direction in which the light travels. It is normalised because glm::rotation expects
    // unit vectors; the result turns the forward axis +z onto it.
    glm::vec3 dir = glm::normalize(glm::vec3(1.f, -1.5f, 0.6f));
    sun->transform().setRotation(glm::rotation(glm::vec3(0, 0, 1), dir));
    demo->light = sun->addComponent<DirectionalLight>();
    demo->light->setColor(Color(1.f, 0.97f, 0.92f));
    demo->light->setIntensity(0.7f);
    RenderSettings::setAmbientColor(Color(0.38f, 0.40f, 0.45f));
    RenderSettings::setShadowDistance(30.f);

    auto ground = Material::lit(Color::hex(0x8c9099));
    ground->setFloat("_Glossiness", 0.f);
    demo->plane =
        addBox("Ground", {0.f, 0.f, 0.f}, glm::vec3(1.f), Mesh::plane(60.f, 60.f), ground);

    // The front box has a material of its own, because the button recolours it and the extra boxes
    // share theirs.
    auto front = Material::lit(demo->palette[0]);
    front->setFloat("_Glossiness", 0.f);
    demo->frontBox = addBox("Front Box", {0.f, 0.6f, 0.f}, {2.f, 1.2f, 2.f},
                            Mesh::primitive(PrimitiveShape::RoundedBox), front);

    const std::shared_ptr<Material> shared[] = {Material::lit(Color::hex(0x4a90d9)),
                                                Material::lit(Color::hex(0xf5f0e6)),
                                                Material::lit(Color::hex(0x52b788))};
    const auto& unitBox = Mesh::primitive(PrimitiveShape::Box);
    // Extra boxes in a ring of rows behind the front box.
    for (int i = 0; i < options.extraBoxes; ++i) {
        int perRow = 20;
        int row = i / perRow, col = i % perRow;
        // Spreads 20 columns evenly over x from -7 to 7: column 0 sits at -6.65, column 19 at
        // 6.65. The 0.7 step leaves a gap of 0.1 between boxes scaled to 0.6.
        float x = -7.f + 14.f * (static_cast<float>(col) + 0.5f) / static_cast<float>(perRow);
        float z = 2.5f + 0.8f * static_cast<float>(row);
        // Up to eight boxes go on an ellipse around (0, 1.5) instead of into rows. With four
        // boxes, the first has angle 0.4 and lands near x = 3.9, z = 2.7. The divisor cannot be
        // zero, as the loop body runs only for a positive count.
        if (options.extraBoxes <= 8) {
            float a = glm::two_pi<float>() * static_cast<float>(i) /
                          static_cast<float>(options.extraBoxes) +
                      0.4f;
            x = std::cos(a) * 4.2f;
            z = std::sin(a) * 3.2f + 1.5f;
        }
        addBox("Box " + std::to_string(i), {x, 0.3f, z}, glm::vec3(0.6f), unitBox,
               shared[static_cast<std::size_t>(i) % 3]);
    }

    SceneObject* hopper = SceneObject::create("Hopper");
    hopper->transform().setPosition({-3.f, 0.5f, -1.5f});
    hopper->addComponent<MeshRenderer>(Mesh::primitive(PrimitiveShape::Cone),
                                       Material::lit(Color::hex(0xffd23f)));
    demo->hopper = hopper->addComponent<Animator>(hopController());

    // Emitters alternate between x = 2.6 and x = -2.6. Numbers 0 and 2 share a spot, and the seed,
    // which grows with the index, is what tells them apart.
    for (int i = 0; i < options.particleSystems; ++i)
        demo->particles.emplace_back(
            addBurst({2.6f - 5.2f * static_cast<float>(i % 2), 0.3f, -2.2f}, Color::hex(0xfff1a8),
                     Color::hex(0xff6b35), 0x1234u + static_cast<std::uint64_t>(i)));

    // World-space panel over the boxes, tilted to face the camera.
    Canvas* world = Canvas::create("World Panel", CanvasMode::WorldSpace);
    demo->worldCanvas = world;
    world->transform().setPosition({0.f, 2.6f, 0.4f});
    world->transform().setRotation(glm::angleAxis(glm::radians(38.f), glm::vec3(1, 0, 0)));
    // Lets the panel be laid out in canvas units: 440 by 130 becomes 4.4 by 1.3 world units.
    world->transform().setLocalScale(glm::vec3(0.01f));
    world->node().setSizeDelta({440.f, 130.f});
    SceneObject* panel = SceneObject::create("Panel", &world->transform());
    panel->addComponent<RectNode>()->stretchToParent();
    panel->addComponent<Image>(Color(0.10f, 0.14f, 0.24f, 0.88f));
    demo->worldPanel = panel->getComponent<RectNode>();
    SceneObject* label = SceneObject::create("Label", &panel->transform());
    label->addComponent<RectNode>()->stretchToParent();
    demo->worldText = label->addComponent<Text>("Gridlock", 84.f);

    // Screen-space page with a title and the button.
    Canvas* screen = Canvas::create("Screen", CanvasMode::ScreenSpace);
    demo->screenCanvas = screen;
    // Title, button and tiles hang below this node rather than the canvas, so their anchors refer
    // to its rectangle.
    SceneObject* safe = SceneObject::create("Safe Area", &screen->transform());
    safe->addComponent<RectNode>();
    safe->addComponent<SafeArea>();
    SceneObject* title = SceneObject::create("Title", &safe->transform());
    auto* titleNode = title->addComponent<RectNode>();
    // Anchored along the whole top edge, so a width delta of 0 means the parent's full width. With
    // the pivot at the top, the title covers 40 to 200 units below that edge.
    titleNode->setAnchors({0.f, 1.f}, {1.f, 1.f});
    titleNode->setPivot({0.5f, 1.f});
    titleNode->setSizeDelta({0.f, 160.f});
    titleNode->setAnchoredPosition({0.f, -40.f});
    auto* titleText = title->addComponent<Text>("Engine demo", 72.f);
    titleText->setColor(Color::hex(0x1d3557));

    SceneObject* button = SceneObject::create("Button", &safe->transform());
    auto* buttonNode = button->addComponent<RectNode>();
    buttonNode->setAnchors({0.5f, 0.f}, {0.5f, 0.f});
    buttonNode->setPivot({0.5f, 0.f});
    buttonNode->setSizeDelta({600.f, 170.f});
    buttonNode->setAnchoredPosition({0.f, 140.f});
    demo->buttonImage = button->addComponent<Image>(demo->palette[0]);
    demo->button = button->addComponent<Button>();
    // Being a child, the caption draws over the button's image. A pointer hit on it still finds
    // the Button, because the handler search climbs the parents.
    SceneObject* caption = SceneObject::create("Caption", &button->transform());
    caption->addComponent<RectNode>()->stretchToParent();
    caption->addComponent<Text>("Change colour", 64.f);
    // A shared pointer in the callback would keep the record alive as long as the button. With a
    // weak one, clicks do nothing here once the callers have dropped the record.
    std::weak_ptr<DemoScene> weak = demo;
    demo->button->onClick().add([weak] {
        auto d = weak.lock();
        if (!d) return;
        // Counted before the lookup, so the first click shows entry 1 and, with four colours, the
        // fourth returns to entry 0.
        ++d->clicks;
        Color c = d->palette[static_cast<std::size_t>(d->clicks) % d->palette.size()];
        if (d->frontBox) d->frontBox->material()->setColor(c);
        if (d->buttonImage) d->buttonImage->setColor(c);
        if (d->hopper) d->hopper->setTrigger("Hop");
    });

    if (options.extraUiElements > 0) {
        SceneObject* grid = SceneObject::create("Tiles", &safe->transform());
        auto* gridNode = grid->addComponent<RectNode>();
        gridNode->setAnchors({0.f, 1.f}, {1.f, 1.f});
        gridNode->setPivot({0.5f, 1.f});
        gridNode->setSizeDelta({-80.f, 600.f});
        // Starts 20 units below the title's lower edge. The width delta of -80 leaves a margin of
        // 40 on each side.
        gridNode->setAnchoredPosition({0.f, -220.f});
        auto* layout = grid->addComponent<GridLayout>();
        layout->setCellSize({180.f, 110.f});
        layout->setSpacing({12.f, 12.f});
        layout->setAlignment(GridAlignment::UpperCenter);
        // Each tile is an image and a text: two elements.
        for (int i = 0; i < options.extraUiElements / 2; ++i) {
            SceneObject* tile = SceneObject::create("Tile", &grid->transform());
            tile->addComponent<RectNode>();
            tile->addComponent<Image>(
                demo->palette[static_cast<std::size_t>(i) % 4].withAlpha(0.8f));
            SceneObject* t = SceneObject::create("Number", &tile->transform());
            t->addComponent<RectNode>()->stretchToParent();
            t->addComponent<Text>(std::to_string(i + 1), 48.f);
        }
    }
    return demo;
}

}  // namespace gridlock
