#include "content/models/road_model.h"

#include <cmath>

#include "content/models/model_colors.h"
#include "content/models/model_layers.h"
#include "content/models/model_parts.h"
#include "platform/physics/box_collider.h"

namespace Kestrel::Models {

using gridlock::Color;
using gridlock::MeshBuilder;
namespace P = Palette;

namespace {

// Roads are drawn in their own frame: s along the direction of travel, t across from the
// board's edge (0) to the outer edge (4.5). A piece's frame maps (s, t) to its local axes.
struct RoadFrame {
    glm::vec3 along;   // local direction of travel
    glm::vec3 across;  // local direction away from the board
    float height;      // above the ground; roads that cross differ so one wins cleanly
};

glm::mat4 frameMatrix(const RoadFrame& f) {
    glm::mat4 m(1.f);
    m[0] = glm::vec4(f.along, 0.f);
    m[1] = glm::vec4(0.f, 1.f, 0.f, 0.f);
    m[2] = glm::vec4(f.across, 0.f);
    m[3] = glm::vec4(0.f, f.height, 0.f, 1.f);
    return m;
}

// Builds the road in its frame into a renderer on `object`, colours kept per part.
void addRoadRenderer(gridlock::SceneObject& object, const EnvironmentLook& look,
                     const RoadFrame& frame, float s0, float s1, float arrowsFrom) {
    MeshBuilder b;
    glm::mat4 m = frameMatrix(frame);
    auto put = [&](const gridlock::Mesh& mesh, const glm::mat4& local, gridlock::Color c) {
        b.add(mesh, m * local, c);
    };
    const auto& plane = *gridlock::Mesh::primitive(gridlock::PrimitiveShape::Plane);
    const auto& box = *gridlock::Mesh::primitive(gridlock::PrimitiveShape::Box);
    // The asphalt reaches a little over the board's edge: ending exactly there, a hair above
    // the board, it would show a crack of ground where the camera looks across the edge.
    const float overlap = 0.05f;
    put(plane,
        gridlock::placement({(s0 + s1) * 0.5f, 0.f, (kRoadWidth - overlap) * 0.5f}, kNoTurn,
                            {s1 - s0, 1.f, kRoadWidth + overlap}),
        Color::hex(look.roadAsphalt));
    put(box,
        gridlock::placement({(s0 + s1) * 0.5f, 0.003f, kRoadWidth - 0.3f}, kNoTurn,
                            {s1 - s0, 0.006f, 0.12f}),
        Color::hex(look.roadLine));
    for (float s = arrowsFrom; s + 1.2f < s1; s += 7.f) {
        if (s < s0) continue;
        put(box,
            gridlock::placement({s + 0.45f, 0.003f, kLaneOffset}, kNoTurn, {0.9f, 0.006f, 0.16f}),
            Color::hex(look.roadArrow));
        for (float side : {-1.f, 1.f})
            put(box,
                gridlock::placement({s + 0.78f, 0.003f, kLaneOffset + side * 0.17f},
                                    yaw(side * 40.f), {0.52f, 0.006f, 0.15f}),
                Color::hex(look.roadArrow));
    }
    addMergedRenderer(object, b, object.name(), 0.f, false);
}

// A trigger box from local corner `lo` to `hi` (y from 0 to kTriggerHeight).
void addTrigger(gridlock::SceneObject& object, glm::vec2 lo, glm::vec2 hi) {
    glm::vec3 size(hi.x - lo.x, kTriggerHeight, hi.y - lo.y);
    glm::vec3 centre((lo.x + hi.x) * 0.5f, kTriggerHeight * 0.5f, (lo.y + hi.y) * 0.5f);
    auto* c = object.addComponent<gridlock::BoxCollider>(size, centre);
    c->setTrigger(true);
    object.setLayer(kRoadTriggerLayer);
}

}  // namespace

RoadPieces buildRoads(gridlock::Transform& parent, int boardWidth, int boardHeight,
                      const EnvironmentLook& look) {
    const float w = static_cast<float>(boardWidth), h = static_cast<float>(boardHeight);
    const float L = kRoadLength;
    RoadPieces r;

    // The far road runs right (+x) along the far side.
    r.topRoad = addChild(parent, "Top Road", {-0.25f, 0.f, h + 0.25f});
    addRoadRenderer(*r.topRoad, look, {{1, 0, 0}, {0, 0, 1}, 0.003f}, 0.f, L, 3.f);
    addTrigger(*r.topRoad, {-0.25f, -0.25f}, {L, 0.75f});
    r.topRoadEndPoint = addChild(*r.topRoad, "Top Road End Point", {L, 0.f, kLaneOffset});

    // The left side's road runs up (+z) past the far road; cars reach it from the left edge.
    // It hangs from the far road, so it follows the board's height.
    r.leftRoad = addChild(*r.topRoad, "Left Road");
    addRoadRenderer(*r.leftRoad, look, {{0, 0, 1}, {-1, 0, 0}, 0.002f}, -20.f, L, 1.f);
    r.leftRoadTrigger = addChild(*r.topRoad, "Left Road Trigger");
    addTrigger(*r.leftRoadTrigger, {-0.75f, -L}, {0.25f, -0.25f});
    r.leftOutRoadEndPoint =
        addChild(*r.topRoad, "Left Out Road End Point", {-kLaneOffset, 0.f, L * 0.5f});

    // The right road runs down (-z) along the right side.
    r.rightRoad = addChild(parent, "Right Road", {w + 0.25f, 0.f, h + 0.25f});
    addRoadRenderer(*r.rightRoad, look, {{0, 0, -1}, {1, 0, 0}, 0.003f}, 0.f, L, 3.f);
    addTrigger(*r.rightRoad, {-0.25f, -L}, {0.75f, -0.25f});
    r.rightRoadEndPoint = addChild(*r.rightRoad, "Right Road End Point", {kLaneOffset, 0.f, -L});

    // The near road runs left (-x) along the near side, over the left road where they cross.
    r.bottomRoad = addChild(parent, "Bottom Road", {w + 0.25f, 0.f, -0.25f});
    addRoadRenderer(*r.bottomRoad, look, {{-1, 0, 0}, {0, 0, -1}, 0.004f}, 0.f, L, 3.f);
    addTrigger(*r.bottomRoad, {-L, -0.75f}, {-0.25f, 0.25f});
    r.bottomRoadEndPoint =
        addChild(*r.bottomRoad, "Bottom Road End Point", {-L, 0.f, -kLaneOffset});
    return r;
}

}  // namespace Kestrel::Models
