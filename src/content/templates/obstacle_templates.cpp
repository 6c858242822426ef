/*
 * Builds the four obstacle templates of a look, choosing the models by its scenery style and the
 * block's and gate's colours from the look itself. One shared function makes each template from a
 * builder, a length in cells and a moving flag, and wires up only the parts that the built model
 * really has.
 */
#include "content/templates/obstacle_templates.h"

#include <functional>

#include "board/obstacle_controller.h"
#include "content/models/obstacle_model.h"
#include "game/physics_layers.h"
#include "platform/physics/physics.h"

namespace Kestrel::Content {

using gridlock::SceneObject;

namespace {

using Builder = std::function<Models::ObstacleModel(SceneObject&)>;

// Root (the controller and the collider that stops cars) > tilting node > model.
gridlock::Template ObstacleTemplate(std::string name, Builder build, int length, bool moving) {
    // Everything is captured by value, so the template does not depend on the caller's variables
    // when copies are made later.
    return gridlock::Template(std::move(name), [build, length, moving](SceneObject& root) {
        root.setLayer(PhysicsLayers::OBSTACLES);
        auto* obstacle = root.addComponent<ObstacleController>();
        const float l = static_cast<float>(length);
        // Slightly shorter than its cells: 0.8 for one cell, 1.8 for two. The centre at 0.5 puts
        // the underside of the 1 unit high box at the root's level.
        auto* collider = root.addComponent<gridlock::BoxCollider>(glm::vec3(0.8f, 1.f, l - 0.2f),
                                                                  glm::vec3(0.f, 0.5f, 0.f));
        SceneObject* part = SceneObject::create("Tilt", &root.transform());
        Models::ObstacleModel model = build(*part);
        obstacle->collidablePart = part;
        if (model.animator) {
            auto* animation = model.animator->object().addComponent<ObstacleCollisionAnimation>();
            animation->animator = model.animator;
            obstacle->collisionAnimation = animation;
        }
        if (model.collisionParticle) {
            auto* particle =
                model.collisionParticle->object().addComponent<ObstacleCollisionParticle>();
            particle->particle = model.collisionParticle;
            obstacle->collisionParticle = particle;
        }
        // The flag alone is not enough: a model without a movable part stays a fixed obstacle.
        if (moving && model.movablePart) {
            // Open for a while, then close again once no car is in the way.
            const glm::vec3 raised(0.f), sunk(0.f, -Models::kGateSunkDepth, 0.f);
            obstacle->isMoving = true;
            obstacle->movablePart = model.movablePart;
            obstacle->blockingCollider = collider;
            // The second and fourth steps repeat the position before them, which holds the gate
            // still, first sunk and then raised.
            obstacle->movementData = {{Ease::Type::SineInOut, 0.6f, sunk, false},
                                      {Ease::Type::Linear, 2.2f, sunk, false},
                                      {Ease::Type::BackOut, 0.5f, raised, true},
                                      {Ease::Type::Linear, 2.2f, raised, true}};
        }
    });
}

}  // namespace

std::vector<gridlock::Template> ObstacleTemplates(const Models::EnvironmentLook& look) {
    // These two serve every style not named below.
    Builder small = &Models::BuildCone, barrier = &Models::BuildBarrier;
    if (look.style == Skins::SceneryStyle::Winter) {
        small = &Models::BuildSnowman;
        barrier = &Models::BuildSled;
    } else if (look.style == Skins::SceneryStyle::Desert) {
        small = &Models::BuildPottedCactus;
        barrier = &Models::BuildBarrel;
    }
    const Models::BlockColors block = Models::BlockColorsOf(look);
    const Models::GateColors gate = Models::GateColorsOf(look);
    // The order is the shop index, so append rather than reorder. The names belong to the slot: a
    // snowman's template is still called "Cone".
    return {
        ObstacleTemplate("Cone", small, 1, false), ObstacleTemplate("Barrier", barrier, 1, false),
        ObstacleTemplate(
            "Block", [block](SceneObject& p) { return Models::BuildBlock(p, block); }, 2, false),
        ObstacleTemplate(
            "Gate", [gate](SceneObject& p) { return Models::BuildGate(p, gate); }, 1, true)};
}

}  // namespace Kestrel::Content
