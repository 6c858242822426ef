// The environment of the authored board: the parts built by their own files, put together
// with the ground the coins land on, the coins' gathering point and the props placed in the
// surroundings.

#include "content/models/environment_model.h"

#include "content/models/border_model.h"
#include "content/models/model_colors.h"
#include "content/models/model_layers.h"
#include "content/models/model_parts.h"
#include "content/models/parking_model.h"
#include "content/models/prop_models.h"
#include "content/models/road_model.h"
#include "content/models/surroundings_model.h"
#include "platform/physics/box_collider.h"

namespace Kestrel::Models {

namespace P = Palette;

namespace {

constexpr float kGroundSize = 240.f;
constexpr float kGatherSize = 1.2f;

// Grass to the horizon, a little below the board's surface so that the strips and roads
// lie on it cleanly; its collider's top is y = 0, where the coins bounce.
gridlock::SceneObject* buildGround(gridlock::Transform& parent, glm::vec2 centre,
                                   const EnvironmentLook& look) {
    gridlock::SceneObject* ground = addChild(parent, "Ground", {centre.x, 0.f, centre.y});
    gridlock::MeshBuilder b;
    const float half = kGroundSize * 0.5f;
    addFlat(b, {-half, -half}, {half, half}, -0.01f, gridlock::Color::hex(look.ground));
    addMergedRenderer(*ground, b, "Ground", 0.f, false);
    ground->setLayer(kCoinFloorLayer);
    ground->setTag(kFloorTag);
    ground->addComponent<gridlock::BoxCollider>(glm::vec3(kGroundSize, 1.f, kGroundSize),
                                                glm::vec3(0.f, -0.5f, 0.f));
    return ground;
}

gridlock::SceneObject* buildCoinsGatherPoint(gridlock::Transform& parent, glm::vec3 position) {
    gridlock::SceneObject* point = addChild(parent, "Coins Gather Point", position);
    point->setLayer(kCoinsGatherLayer);
    point->setTag(kCoinsGatherTag);
    point->addComponent<gridlock::BoxCollider>(glm::vec3(kGatherSize))->setTrigger(true);
    return point;
}

}  // namespace

EnvironmentModel BuildEnvironment(gridlock::SceneObject& root, const EnvironmentLook& look) {
    const int w = kAuthoredBoardWidth, h = kAuthoredBoardHeight;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    gridlock::Transform& t = root.transform();
    EnvironmentModel m;

    m.ground = buildGround(t, {fw * 0.5f, fh * 0.5f}, look);

    SurroundingsPieces s = buildSurroundings(t, w, h, look);
    m.topEnvironment = s.top;
    m.rightEnvironment = s.right;
    m.bottomEnvironment = s.bottom;
    m.leftEnvironment = s.left;

    BorderPieces borders = buildBorders(t, w, h, look);
    m.leftBorder = borders.left;
    m.topBorder = borders.top;
    m.rightBorder = borders.right;
    m.bottomBorder = borders.bottom;

    RoadPieces roads = buildRoads(t, w, h, look);
    // The controller keeps a border's place across its side (the local x of the side
    // borders, the local z of the end ones) and sets the rest. So the right and far borders
    // hang from anchors that ride with the board's right and far edges: on the near and far
    // roads, which the controller moves with the board, at world z = 0 and x = 0.
    gridlock::SceneObject* rightEdge =
        addChild(roads.bottomRoad->transform(), "Right Border Anchor", {0.f, 0.f, 0.25f});
    gridlock::SceneObject* farEdge =
        addChild(roads.topRoad->transform(), "Top Border Anchor", {0.25f, 0.f, 0.f});
    borders.right->transform().setParent(&rightEdge->transform(), true);
    borders.top->transform().setParent(&farEdge->transform(), true);
    m.topRoad = roads.topRoad;
    m.rightRoad = roads.rightRoad;
    m.bottomRoad = roads.bottomRoad;
    m.leftRoadTrigger = roads.leftRoadTrigger;
    m.topRoadEndPoint = roads.topRoadEndPoint;
    m.rightRoadEndPoint = roads.rightRoadEndPoint;
    m.bottomRoadEndPoint = roads.bottomRoadEndPoint;
    m.leftOutRoadEndPoint = roads.leftOutRoadEndPoint;

    // The strips where the controller puts them for the authored board.
    m.parkingPatternMaterial = makeParkingPatternMaterial(w, look);
    m.bottomParking =
        buildParkingStrip(t, "Bottom Parking", ParkingStrip::Near, m.parkingPatternMaterial);
    m.bottomParking->transform().setLocalPosition({fw + 0.25f, 0.f, 4.75f});
    m.bottomParking->transform().setLocalScale({fw + 0.5f, 1.f, 5.f});
    m.middleParking =
        buildParkingStrip(t, "Middle Parking", ParkingStrip::Middle, m.parkingPatternMaterial);
    m.middleParking->transform().setLocalPosition({-0.25f, 0.01f, 4.73f});
    m.middleParking->transform().setLocalScale({fw + 0.5f, 1.f, 0.04f});
    m.topParking = buildParkingStrip(t, "Top Parking", ParkingStrip::Far, m.parkingPatternMaterial);
    m.topParking->transform().setLocalPosition({-0.25f, 0.f, fh - 4.75f});
    m.topParking->transform().setLocalScale({fw + 0.5f, 1.f, 5.f});

    // The free parkings ride on their sides' surroundings (see surroundings_model.cpp).
    m.topFreeParking =
        buildFreeParking(s.top->transform(), "Top Free Parking", {6.1f, 0.f, 1.4f}, 3, 2, 1, look);
    m.bottomFreeParking = buildFreeParking(s.left->transform(), "Bottom Free Parking",
                                           {-6.4f, 0.f, 0.6f}, 4, 2, 4, look);
    m.bottomFreeParking->transform().setLocalEulerAngles({0.f, -90.f, 0.f});

    m.trafficLight = buildTrafficLight(s.top->transform(), {0.35f, 0.f, 0.45f}, 45.f);
    m.arrowSign = buildArrowSign(s.top->transform(), {2.6f, 0.f, 0.55f}, 0.f, look);
    m.buildingSign =
        buildBuildingSign(s.top->transform(), {4.3f, 0.f, 2.75f}, 0.f, {2.4f, 1.8f}, look);

    // Above the board until the win screen moves it to the panel's coin picture.
    m.coinsGatherTrigger = buildCoinsGatherPoint(t, {fw * 0.5f, 6.f, fh * 0.5f});
    return m;
}

}  // namespace Kestrel::Models
