// The environment's parts are where the controller and the cars expect them, on the layers
// the physics matrix pairs up; the props answer their triggers; the coin is one shared look.
//
// [SECTION] index
//   parts     what is built, on which layer, where the finish points are
//   props     the props' clips and the falling sign
//   sizes     borders and surroundings for every board size
//   coin      the coin's shared look

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/models/coin_model.h"
#include "content/models/environment_model.h"
#include "content/models/model_layers.h"
#include "content/models/prop_models.h"
#include "content/models/road_model.h"
#include "game/environment_controller.h"
#include "platform/physics/box_collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "testkit/harness.h"

namespace Kestrel::Models {
namespace {

using gridlock::BoxCollider;
using gridlock::SceneObject;

// Each test builds one environment under a single root, with the null renderer installed in the
// harness's engine, and then reads the model it got back: pointers to objects, animators and the
// shared pattern material. Tests that check motion or world positions step the harness first,
// because clips advance only as its frames run. The size test goes through sizeFor, which hands
// the same pointers to a controller and lets it move the parts for a given board.
class EnvironmentModelTest : public ::testing::Test {
  protected:
    // The harness and the renderer are members, so both exist before this runs: the engine is
    // there for the install and for the objects created after it. The first skin design is used,
    // so the list of designs must not be empty.
    void SetUp() override {
        renderer->install(h.engine());
        root = SceneObject::create("Environment");
        m = BuildEnvironment(*root, Skins::EnvironmentSkinDesigns().front());
    }
    // Sizes the environment for a board the way the game does, through its controller.
    void sizeFor(glm::ivec2 size) {
        // The controller is added and wired on the first call only. Later calls in a test reuse it
        // and its part pointers, so the same environment is resized again and again, and an offset
        // left over from the previous size would show up in the checks.
        if (!controller) {
            controller = root->addComponent<EnvironmentController>();
            controller->topEnvironment = m.topEnvironment;
            controller->rightEnvironment = m.rightEnvironment;
            controller->bottomEnvironment = m.bottomEnvironment;
            controller->leftEnvironment = m.leftEnvironment;
            controller->leftBorder = m.leftBorder;
            controller->topBorder = m.topBorder;
            controller->rightBorder = m.rightBorder;
            controller->bottomBorder = m.bottomBorder;
            controller->topRoad = m.topRoad;
            controller->rightRoad = m.rightRoad;
            controller->bottomRoad = m.bottomRoad;
            controller->bottomParking = m.bottomParking;
            controller->middleParking = m.middleParking;
            controller->topParking = m.topParking;
            controller->parkingPatternMaterial = m.parkingPatternMaterial;
        }
        // Only the size is filled in; the level's other fields keep their defaults.
        Level level;
        level.size = size;
        controller->Init(level, false);
    }
    gridlock::testkit::Harness h;
    std::unique_ptr<gridlock::Renderer> renderer = gridlock::Renderer::createNull();
    SceneObject* root = nullptr;
    EnvironmentModel m;
    EnvironmentController* controller = nullptr;
};

// ---------------------------------------------------------------------------------------
// [SECTION] parts

TEST_F(EnvironmentModelTest, EveryPartIsBuiltUnderTheRoot) {
    // The name goes with each pointer so that a failed check says which part is missing, not just
    // that one is.
    const std::vector<std::pair<const char*, SceneObject*>> parts = {
        {"topEnvironment", m.topEnvironment},
        {"rightEnvironment", m.rightEnvironment},
        {"bottomEnvironment", m.bottomEnvironment},
        {"leftEnvironment", m.leftEnvironment},
        {"leftBorder", m.leftBorder},
        {"topBorder", m.topBorder},
        {"rightBorder", m.rightBorder},
        {"bottomBorder", m.bottomBorder},
        {"topRoad", m.topRoad},
        {"rightRoad", m.rightRoad},
        {"bottomRoad", m.bottomRoad},
        {"leftRoadTrigger", m.leftRoadTrigger},
        {"leftOutRoadEndPoint", m.leftOutRoadEndPoint},
        {"bottomRoadEndPoint", m.bottomRoadEndPoint},
        {"rightRoadEndPoint", m.rightRoadEndPoint},
        {"topRoadEndPoint", m.topRoadEndPoint},
        {"bottomParking", m.bottomParking},
        {"middleParking", m.middleParking},
        {"topParking", m.topParking},
        {"topFreeParking", m.topFreeParking},
        {"bottomFreeParking", m.bottomFreeParking},
        {"coinsGatherTrigger", m.coinsGatherTrigger},
        {"ground", m.ground},
        {"arrowSign", m.arrowSign.object},
        {"buildingSign", m.buildingSign.object},
        {"trafficLight", m.trafficLight.object},
        {"topColoredLight", m.trafficLight.topColoredLight},
        {"middleColoredLight", m.trafficLight.middleColoredLight},
        {"bottomColoredLight", m.trafficLight.bottomColoredLight},
        {"topGrayLight", m.trafficLight.topGrayLight},
        {"middleGrayLight", m.trafficLight.middleGrayLight},
        {"bottomGrayLight", m.trafficLight.bottomGrayLight},
    };
    // The null check is an ASSERT because the next check dereferences the part.
    for (const auto& [name, part] : parts) {
        ASSERT_NE(part, nullptr) << name;
        EXPECT_TRUE(part->transform().isChildOf(root->transform())) << name;
    }
    // This one must stop the test, since the material's tiling is read at the end; the animators
    // are only compared with null, so an EXPECT is enough for them.
    ASSERT_NE(m.parkingPatternMaterial, nullptr);
    EXPECT_NE(m.arrowSign.animator, nullptr);
    EXPECT_NE(m.buildingSign.animator, nullptr);
    EXPECT_NE(m.trafficLight.animator, nullptr);
    // The three strips share the one pattern material the controller drives.
    for (SceneObject* strip : {m.bottomParking, m.middleParking, m.topParking}) {
        // This checks identity, not equal looks: a strip with its own copy of the material would
        // look the same here but would not follow a float set on the shared one.
        auto* r = strip->getComponent<gridlock::MeshRenderer>();
        ASSERT_NE(r, nullptr) << strip->name();
        EXPECT_EQ(r->material(), m.parkingPatternMaterial) << strip->name();
    }
    EXPECT_EQ(m.parkingPatternMaterial->getVector("_Tiling"), glm::vec4(2.f, 1.f, 0.f, 0.f));
}

TEST_F(EnvironmentModelTest, CollidersAreOnTheLayersThePhysicsPairsUp) {
    // One row per collider: the layer its object must be on, and whether the collider is a trigger
    // or solid.
    struct Case {
        const char* name;
        SceneObject* object;
        int layer;
        bool trigger;
    };
    // The four roads and the coins' gather point are triggers; the borders, the props and the
    // ground are solid. The left side has its own trigger object here, where the other three roads
    // carry the collider themselves.
    const std::vector<Case> cases = {
        {"left border", m.leftBorder, kBorderLayer, false},
        {"top border", m.topBorder, kBorderLayer, false},
        {"right border", m.rightBorder, kBorderLayer, false},
        {"bottom border", m.bottomBorder, kBorderLayer, false},
        {"top road", m.topRoad, kRoadTriggerLayer, true},
        {"right road", m.rightRoad, kRoadTriggerLayer, true},
        {"bottom road", m.bottomRoad, kRoadTriggerLayer, true},
        {"left road", m.leftRoadTrigger, kRoadTriggerLayer, true},
        {"arrow sign", m.arrowSign.object, kPropLayer, false},
        {"building sign", m.buildingSign.object, kPropLayer, false},
        {"traffic light", m.trafficLight.object, kPropLayer, false},
        {"coins gather point", m.coinsGatherTrigger, kCoinsGatherLayer, true},
        {"ground", m.ground, kCoinFloorLayer, false},
    };
    for (const Case& c : cases) {
        auto* collider = c.object->getComponent<BoxCollider>();
        ASSERT_NE(collider, nullptr) << c.name;
        EXPECT_EQ(c.object->layer(), c.layer) << c.name;
        EXPECT_EQ(collider->isTrigger(), c.trigger) << c.name;
    }
    EXPECT_EQ(m.coinsGatherTrigger->tag(), kCoinsGatherTag);
    EXPECT_EQ(m.ground->tag(), kFloorTag);
    // Nothing of the scenery may read as an obstacle to a car's hit test.
    std::vector<gridlock::Transform*> open = {&root->transform()};
    // Walks the whole tree depth first with an explicit stack. The root is pushed first, so it is
    // checked too, as are objects that have no collider.
    while (!open.empty()) {
        gridlock::Transform* t = open.back();
        open.pop_back();
        EXPECT_NE(t->object().layer(), 9) << t->object().name();
        for (int i = 0; i < t->childCount(); ++i)
            open.push_back(t->child(i));
    }
}

TEST_F(EnvironmentModelTest, FinishPointsAreOnTheLaneCentresOfTheirRoads) {
    // One frame runs before any world position is read.
    h.frames(1);
    auto world = [](SceneObject* o) { return o->transform().position(); };
    const float lane = kLaneOffset;
    // Across each road, its finish point sits on the middle of the lane.
    EXPECT_FLOAT_EQ(world(m.topRoadEndPoint).z, world(m.topRoad).z + lane);
    // The offset points away from the board on each side: +z for the top road, +x for the right,
    // -z for the bottom and -x for the left. The left point is measured from the top road's x, not
    // from the left trigger.
    EXPECT_FLOAT_EQ(world(m.rightRoadEndPoint).x, world(m.rightRoad).x + lane);
    EXPECT_FLOAT_EQ(world(m.bottomRoadEndPoint).z, world(m.bottomRoad).z - lane);
    EXPECT_FLOAT_EQ(world(m.leftOutRoadEndPoint).x, world(m.topRoad).x - lane);
    // And far down the road, out of sight of the board.
    EXPECT_GT(world(m.topRoadEndPoint).x, 40.f);
    // Each point lies in its road's own direction: +x on the top road, -z on the right, -x on the
    // bottom and +z on the left. With +z up the page, that is clockwise round the board.
    EXPECT_LT(world(m.rightRoadEndPoint).z, -40.f);
    EXPECT_LT(world(m.bottomRoadEndPoint).x, -40.f);
    EXPECT_GT(world(m.leftOutRoadEndPoint).z, 40.f);
}

// ---------------------------------------------------------------------------------------
// [SECTION] props

TEST_F(EnvironmentModelTest, PropsPlayTheClipOfEachTrigger) {
    struct Case {
        gridlock::Animator* animator;
        const char* trigger;
        std::string state;
    };
    const std::vector<Case> cases = {
        {m.arrowSign.animator, kTopArrowTriggers[0], "Top Turn 1"},
        {m.arrowSign.animator, kMiddleArrowTrigger, "Middle Spin"},
        {m.arrowSign.animator, kBottomArrowTrigger, "Bottom Nudge"},
        {m.trafficLight.animator, kSlightRotationTrigger, "Slight Rotation"},
        {m.trafficLight.animator, kTapRotationTrigger, "Tap Rotation"},
        {m.buildingSign.animator, kHasFallenTrigger, "Fallen"},
    };
    // The lamps are checked before any trigger is set, so this is the state the light starts in.
    h.frames(1);
    // The light's lamps: each coloured one lit at start, its dark twin hidden in its place.
    const TrafficLightModel& t = m.trafficLight;
    for (auto [lit, dark] : {std::pair{t.topColoredLight, t.topGrayLight},
                             std::pair{t.middleColoredLight, t.middleGrayLight},
                             std::pair{t.bottomColoredLight, t.bottomGrayLight}}) {
        EXPECT_TRUE(lit->activeSelf()) << lit->name();
        EXPECT_FALSE(dark->activeSelf()) << dark->name();
        // Both lamps of a pair share one place, so switching a lamp needs only their active flags
        // and no move.
        EXPECT_LT(glm::distance(lit->transform().position(), dark->transform().position()), 1e-4f);
    }
    EXPECT_GT(t.topColoredLight->transform().position().y,
              t.middleColoredLight->transform().position().y);
    EXPECT_GT(t.middleColoredLight->transform().position().y,
              t.bottomColoredLight->transform().position().y);
    // The cases run in order on shared animators: three in a row on the arrow sign, then two on
    // the traffic light. One frame after its trigger the clip must already be the current state,
    // and the two seconds let it run out before the next trigger is set.
    for (const Case& c : cases) {
        c.animator->setTrigger(c.trigger);
        h.frames(1);
        EXPECT_EQ(c.animator->currentState(), c.state) << c.trigger;
        EXPECT_TRUE(c.animator->isPlaying()) << c.trigger;
        h.seconds(2.0);
    }
    // The light is back at rest after its clips, facing as it was.
    EXPECT_EQ(m.trafficLight.animator->currentState(), "Idle");
    gridlock::Transform* swing = m.trafficLight.object->transform().find("Swing");
    ASSERT_NE(swing, nullptr);
    glm::quat rest = swing->localRotation();
    // A quaternion and its negative are the same turn, hence the absolute value. The dot product
    // is the cosine of half the angle, so a tolerance of 1e-4 allows about 1.6 degrees away from
    // no rotation.
    EXPECT_NEAR(std::abs(glm::dot(rest, glm::quat(1.f, 0.f, 0.f, 0.f))), 1.f, 1e-4f);
}

TEST_F(EnvironmentModelTest, BuildingSignFallsBackOntoTheRoofAndStaysThere) {
    gridlock::Transform* signTransform = m.buildingSign.object->transform().find("Sign");
    ASSERT_NE(signTransform, nullptr);
    SceneObject* sign = &signTransform->object();
    const auto& bounds = sign->getComponent<gridlock::MeshRenderer>()->mesh()->bounds();
    // The middle of the sign's top edge in its own space. Carried through transformPoint, it shows
    // how far the sign has tipped, while the sign's position gives only the pivot.
    const glm::vec3 topLocal(0.f, bounds.max().y, 0.f);
    h.frames(1);
    const glm::vec3 standing = sign->transform().transformPoint(topLocal);
    m.buildingSign.animator->setTrigger(kHasFallenTrigger);
    h.seconds(1.5);
    const glm::vec3 fallen = sign->transform().transformPoint(topLocal);
    // Lying on the roof: its top is now behind the pivot, at the roof's height, and still
    // over the shop's footprint (the shop is 1.8 deep, centred on the prop's origin).
    const glm::vec3 pivot = sign->transform().position();
    // The sign falls along the prop's forward axis, so a dot product with it measures how far back
    // a point lies.
    const glm::vec3 back = m.buildingSign.object->transform().forward();
    // Lying flat, the top would be a full sign height behind the pivot; nine tenths of that is
    // enough here, and the next check holds it level with the pivot.
    EXPECT_GT(glm::dot(fallen - pivot, back), bounds.max().y * 0.9f);
    EXPECT_NEAR(fallen.y, pivot.y, 0.15f);
    // Measured from the prop's origin, not from the pivot: 0.9 is half the shop's depth of 1.8.
    EXPECT_LT(glm::dot(fallen - m.buildingSign.object->transform().position(), back), 0.9f);
    // Shows that the sign really stood before the trigger; one built lying down would pass the
    // checks above.
    EXPECT_GT(standing.y, fallen.y + 0.8f);
    // A second trigger does not stand it up again.
    m.buildingSign.animator->setTrigger(kHasFallenTrigger);
    h.seconds(1.5);
    EXPECT_NEAR(glm::distance(sign->transform().transformPoint(topLocal), fallen), 0.f, 1e-3f);
}

// ---------------------------------------------------------------------------------------
// [SECTION] sizes

// Sized for the smallest, the authored and a large board, the curbs keep their distance from
// the board's edges and everything of the surroundings below a car's roof stays off the
// asphalt where cars drive.
TEST_F(EnvironmentModelTest, BordersAndSurroundingsFollowEveryBoardSize) {
    // A stretch of asphalt as a rectangle on the ground in world units, with the name used in the
    // failure message.
    struct Rect {
        const char* road;
        float x0, x1, z0, z1;
    };
    for (glm::ivec2 size : {glm::ivec2(4, 5), glm::ivec2(6, 8), glm::ivec2(10, 16)}) {
        sizeFor(size);
        const float w = static_cast<float>(size.x), hgt = static_cast<float>(size.y);
        auto at = [](SceneObject* o) { return o->transform().position(); };
        // How far each curb's centre lies outside the board's edge. On a 6 x 8 board the left one
        // is at x = -1.15, the right at x = 7.15 and the top at z = 9.15.
        const float gap = 1.15f;
        EXPECT_NEAR(glm::distance(at(m.leftBorder), glm::vec3(-gap, 0.f, hgt / 2.f)), 0.f, 1e-4f);
        EXPECT_NEAR(glm::distance(at(m.rightBorder), glm::vec3(w + gap, 0.f, hgt / 2.f)), 0.f,
                    1e-4f);
        EXPECT_NEAR(glm::distance(at(m.topBorder), glm::vec3(w / 2.f, 0.f, hgt + gap)), 0.f, 1e-4f);
        EXPECT_NEAR(glm::distance(at(m.bottomBorder), glm::vec3(w / 2.f, 0.f, -gap)), 0.f, 1e-4f);
        // The right curb's length is carried by its x scale: 6.5 on a board 8 cells high, 3.5 on
        // one of 5.
        EXPECT_NEAR(m.rightBorder->transform().lossyScale().x, hgt - 1.5f, 1e-4f);

        // Each road is 4.5 wide and starts 0.25 off the board: on a 6 x 8 board the top one covers
        // z from 8.25 to 12.75. The bottom and left rectangles overlap where those roads cross.
        const Rect roads[] = {{"top", -0.25f, 80.f, hgt + 0.25f, hgt + 4.75f},
                              {"right", w + 0.25f, w + 4.75f, -80.f, hgt + 0.25f},
                              {"bottom", -80.f, w + 0.25f, -4.75f, -0.25f},
                              {"left", -4.75f, -0.25f, hgt - 19.75f, hgt + 80.f}};
        std::vector<gridlock::Transform*> open = {
            &m.topEnvironment->transform(), &m.rightEnvironment->transform(),
            &m.bottomEnvironment->transform(), &m.leftEnvironment->transform()};
        int checked = 0;
        while (!open.empty()) {
            gridlock::Transform* t = open.back();
            open.pop_back();
            // Children are pushed before the renderer check below, so an object that only groups
            // others is skipped itself but its subtree is still visited.
            for (int i = 0; i < t->childCount(); ++i)
                open.push_back(t->child(i));
            auto* r = t->object().getComponent<gridlock::MeshRenderer>();
            if (!r) continue;
            const glm::mat4& toWorld = t->localToWorld();
            int inside = 0;
            const char* which = "";
            for (const gridlock::Vertex& v : r->mesh()->vertices()) {
                glm::vec3 p = toWorld * glm::vec4(v.position, 1.f);
                // Counted before the height test, so the total covers the vertices above roof
                // height too.
                ++checked;
                if (p.y > 1.2f) continue;  // lamp heads and crowns may reach over
                // The margin of 0.02 lets a lawn or kerb end exactly on the asphalt's edge. A
                // vertex where two roads overlap counts twice, which does no harm because only
                // zero passes.
                for (const Rect& road : roads)
                    if (p.x > road.x0 + 0.02f && p.x < road.x1 - 0.02f && p.z > road.z0 + 0.02f &&
                        p.z < road.z1 - 0.02f) {
                        ++inside;
                        which = road.road;
                    }
            }
            // Checked once per mesh, so a misplaced piece gives one message with its name and the
            // last road it was found on.
            EXPECT_EQ(inside, 0) << t->object().name() << " on the " << which << " road, board "
                                 << size.x << " x " << size.y;
        }
        // Guards against passing with nothing to look at, for example if the side objects had no
        // meshes under them.
        EXPECT_GT(checked, 10000);
    }
}

// ---------------------------------------------------------------------------------------
// [SECTION] coin

TEST(CoinModel, IsAFlatGoldDiscHalfAUnitAcrossSharedByEveryCoin) {
    gridlock::testkit::Harness h;
    SceneObject* a = SceneObject::create("Coin A");
    SceneObject* b = SceneObject::create("Coin B");
    gridlock::MeshRenderer* ra = BuildCoin(*a);
    gridlock::MeshRenderer* rb = BuildCoin(*b);
    ASSERT_NE(ra, nullptr);
    // The same mesh and the same material object, not two equal ones, so a second coin adds
    // neither.
    EXPECT_EQ(ra->mesh(), rb->mesh());
    EXPECT_EQ(ra->material(), rb->material());
    const gridlock::Bounds& bounds = ra->mesh()->bounds();
    EXPECT_NEAR(bounds.size().x, kCoinDiameter, 0.01f);
    EXPECT_NEAR(bounds.size().z, kCoinDiameter, 0.01f);
    // The disc lies flat, with its thickness along y. Half as much again as the nominal thickness
    // is allowed.
    EXPECT_LT(bounds.size().y, kCoinThickness * 1.5f);
    EXPECT_NEAR(bounds.center.y, 0.f, 1e-3f);
    // Gold: every colour of its palette is warm and bright.
    auto texture = ra->material()->getTexture("_MainTex");
    ASSERT_NE(texture, nullptr);
    // Only the first row of pixels is read, one colour per column. The gap between red and blue
    // rules out white and grey, which the brightness check alone would let through.
    for (int x = 0; x < texture->width(); ++x) {
        gridlock::Color c = texture->pixel(x, 0);
        EXPECT_GT(c.r, 0.85f);
        EXPECT_GT(c.r, c.b + 0.3f);
    }
}

}  // namespace
}  // namespace Kestrel::Models
