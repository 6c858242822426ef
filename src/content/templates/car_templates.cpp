#include "content/templates/car_templates.h"

#include <memory>

#include "board/movable_controller.h"
#include "content/models/car_model.h"
#include "game/physics_layers.h"
#include "platform/physics/physics.h"

namespace Kestrel::Content {

using gridlock::SceneObject;

gridlock::Template CarTemplate(int length, const Skins::CarSkinDesign& skin) {
    auto copies = std::make_shared<int>(0);
    return gridlock::Template(
        "Car " + std::to_string(length), [length, &skin, copies](SceneObject& root) {
            root.setLayer(PhysicsLayers::CARS);
            auto* car = root.addComponent<MovableController>();
            car->acceleration = kCarAcceleration;
            car->maxSpeed = kCarMaxSpeed;
            const float l = static_cast<float>(length);
            // A little shorter and narrower than the cells, so that neighbours in the next lane
            // never touch and a car stopped on its cell is clear of the one ahead.
            constexpr float kGap = 0.25f;
            root.addComponent<gridlock::BoxCollider>(glm::vec3(0.8f, 0.8f, l - kGap),
                                                     glm::vec3(0.f, 0.4f, 0.f));
            root.addComponent<gridlock::Body>()->setKinematic(true);

            // The struck car tilts this node, which rests at a local yaw of 90; the model
            // under it turns back so that the car faces the root's +z.
            SceneObject* part = SceneObject::create("Body", &root.transform());
            part->transform().setLocalEulerAngles({0.f, 90.f, 0.f});
            SceneObject* model = SceneObject::create("Model", &part->transform());
            model->transform().setLocalEulerAngles({0.f, -90.f, 0.f});
            Models::CarModel built =
                Models::BuildCar(*model, Models::SkinCarLook(skin, length, (*copies)++));
            car->movableRenderer = built.body;
            car->collidablePart = part;
            car->exhaustParticle = built.exhaust;
            car->hitParticle = built.hit;
        });
}

std::vector<gridlock::Template> CarTemplates(const Skins::CarSkinDesign& skin,
                                             const std::vector<int>& lengths) {
    std::vector<gridlock::Template> templates;
    for (int length : lengths)
        templates.push_back(CarTemplate(length, skin));
    return templates;
}

}  // namespace Kestrel::Content
