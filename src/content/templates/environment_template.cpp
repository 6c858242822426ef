/*
 * Turns a scenery look into a template whose copies are ready for the game. For each copy the
 * builder adds the controller, has the model built under the same root, and copies the model's
 * parts into the controller's fields. The props get their components last, because they sit on
 * objects that the model has just created. The model struct is only a local carrier, and the
 * controller keeps what it needs from it.
 */
#include "content/templates/environment_template.h"

#include "board/arrow_sign.h"
#include "board/building_sign.h"
#include "board/traffic_light.h"
#include "content/models/environment_model.h"
#include "game/environment_controller.h"
#include "platform/physics/physics.h"

namespace Kestrel::Content {

using gridlock::SceneObject;

namespace {

// A look may lack any of these props. Its object is then null, and the prop is skipped without
// affecting the others.
void AttachProps(const Models::EnvironmentModel& model) {
    if (model.arrowSign.object) {
        auto* sign = model.arrowSign.object->addComponent<ArrowSign>();
        sign->animator = model.arrowSign.animator;
    }
    if (model.buildingSign.object) {
        auto* sign = model.buildingSign.object->addComponent<BuildingSign>();
        sign->animator = model.buildingSign.animator;
    }
    // The coloured and the grey lights are separate parts, matched by position, so a swapped pair
    // here would light the wrong lamp.
    const Models::TrafficLightModel& t = model.trafficLight;
    if (t.object) {
        auto* light = t.object->addComponent<TrafficLight>();
        light->animator = t.animator;
        light->topColoredLight = t.topColoredLight;
        light->middleColoredLight = t.middleColoredLight;
        light->bottomColoredLight = t.bottomColoredLight;
        light->topGrayLight = t.topGrayLight;
        light->middleGrayLight = t.middleGrayLight;
        light->bottomGrayLight = t.bottomGrayLight;
    }
}

}  // namespace

gridlock::Template EnvironmentTemplate(const Models::EnvironmentLook& look) {
    // The look is captured by reference and read again for each copy, so it must outlive the
    // template. A temporary passed in would not.
    return gridlock::Template("Environment " + look.name, [&look](SceneObject& root) {
        auto* environment = root.addComponent<EnvironmentController>();
        const Models::EnvironmentModel m = Models::BuildEnvironment(root, look);
        environment->topEnvironment = m.topEnvironment;
        environment->rightEnvironment = m.rightEnvironment;
        environment->bottomEnvironment = m.bottomEnvironment;
        environment->leftEnvironment = m.leftEnvironment;
        environment->leftBorder = m.leftBorder;
        environment->topBorder = m.topBorder;
        environment->rightBorder = m.rightBorder;
        environment->bottomBorder = m.bottomBorder;
        environment->topRoad = m.topRoad;
        environment->rightRoad = m.rightRoad;
        environment->bottomRoad = m.bottomRoad;
        environment->leftOutRoadEndPoint = m.leftOutRoadEndPoint;
        environment->bottomRoadEndPoint = m.bottomRoadEndPoint;
        environment->rightRoadEndPoint = m.rightRoadEndPoint;
        environment->topRoadEndPoint = m.topRoadEndPoint;
        environment->bottomParking = m.bottomParking;
        environment->middleParking = m.middleParking;
        environment->topParking = m.topParking;
        environment->topFreeParking = m.topFreeParking;
        environment->bottomFreeParking = m.bottomFreeParking;
        environment->parkingPatternMaterial = m.parkingPatternMaterial;
        // The model gives an object while the controller wants its collider, hence the lookup.
        // Without a trigger the field keeps its initial value.
        if (m.coinsGatherTrigger)
            environment->coinsGatherTrigger =
                m.coinsGatherTrigger->getComponent<gridlock::BoxCollider>();
        AttachProps(m);
    });
}

}  // namespace Kestrel::Content
