/*
 * Checks how a camera maps world points to a 720 by 1280 screen and back, which boxes it counts as
 * visible, and which camera is the main one. The fixture builds a fresh scene for each test with
 * one tilted camera in it. Tests that need exact figures first move that camera to the origin with
 * no rotation, looking along +z, so the expected pixels follow from plain trigonometry.
 */
#include <gtest/gtest.h>

#include "platform/core/camera.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

using testkit::Harness;

// The harness has to exist before SetUp creates scene objects, which it does as a member. The tag
// matters only to the main camera test; the clip planes at 0.3 and 100 are relied on by the ray
// and visibility checks.
struct CameraTest : testing::Test {
    Harness h;
    Camera* camera = nullptr;
    void SetUp() override {
        SceneObject* o = SceneObject::create("camera");
        o->setTag("MainCamera");
        camera = o->addComponent<Camera>();
        camera->setFieldOfView(60.f);
        camera->setClipPlanes(0.3f, 100.f);
        o->transform().setPosition({3, 10, -4});
        o->transform().setEulerAngles({50, 345, 0});
    }
};

TEST_F(CameraTest, ScreenCentreRayRunsAlongTheForwardAxis) {
    // Half of 720 by 1280, the middle of the screen.
    Ray ray = camera->screenPointToRay({360, 640});
    glm::vec3 forward = camera->transform().forward();
    EXPECT_NEAR(glm::dot(ray.direction, forward), 1.f, 1e-5f);
    // The ray starts on the near clip plane, 0.3 along the axis, and not at the camera itself.
    EXPECT_NEAR(glm::distance(ray.origin, camera->transform().position()), 0.3f, 1e-3f);
}

TEST_F(CameraTest, WorldToScreenAndBackMeetOnTheSamePoint) {
    for (glm::vec3 p :
         {glm::vec3(3, 0, 4), glm::vec3(0, 0, 0), glm::vec3(6, 0, 8), glm::vec3(1, 1, 6)}) {
        glm::vec3 s = camera->worldToScreenPoint(p);
        EXPECT_GT(s.z, 0.f);
        Ray ray = camera->screenPointToRay({s.x, s.y});
        // A ray has no depth to compare, so the test measures how far the point lies from the
        // line: it takes the part of toPoint along the ray away and checks the length of what is
        // left.
        glm::vec3 toPoint = p - ray.origin;
        float along = glm::dot(toPoint, ray.direction);
        EXPECT_LT(glm::length(toPoint - ray.direction * along), 1e-3f) << p.x << "," << p.z;
    }
}

TEST_F(CameraTest, ScreenOriginIsLowerLeft) {
    // A point up the screen is farther away on a board seen from above and in front.
    glm::vec3 nearPoint = camera->worldToScreenPoint({3, 0, 2});
    glm::vec3 farPoint = camera->worldToScreenPoint({3, 0, 8});
    EXPECT_GT(farPoint.y, nearPoint.y);
    // Increasing x shows to the right.
    camera->transform().setEulerAngles({50, 0, 0});
    EXPECT_GT(camera->worldToScreenPoint({5, 0, 4}).x, camera->worldToScreenPoint({1, 0, 4}).x);
}

TEST_F(CameraTest, VerticalFieldOfViewAndAspectShapeTheView) {
    camera->transform().setPosition({0, 0, 0});
    camera->transform().setRotation(glm::quat(1, 0, 0, 0));
    // At distance 10 a 60 degree vertical view spans 10 * tan(30) above the axis.
    float halfHeight = 10.f * std::tan(glm::radians(30.f));
    EXPECT_NEAR(camera->worldToScreenPoint({0, halfHeight, 10}).y, 1280.f, 0.5f);
    // The half height is about 5.77 and the aspect 0.5625, so the right edge lies at about 3.25
    // units.
    float halfWidth = halfHeight * camera->aspect();
    EXPECT_NEAR(camera->worldToScreenPoint({halfWidth, 0, 10}).x, 720.f, 0.5f);
    EXPECT_FLOAT_EQ(camera->aspect(), 720.f / 1280.f);
    // An aspect set by hand replaces the one derived from the screen size.
    camera->setAspect(2.f);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.f);
}

// Orthographic: orthographicSize world units above the axis at any distance, the aspect's
// share of that to the side, and parallel rays.
TEST_F(CameraTest, OrthographicSizeAndAspectShapeTheView) {
    camera->transform().setPosition({0, 0, 0});
    camera->transform().setRotation(glm::quat(1, 0, 0, 0));
    camera->setOrthographic(true);
    camera->setOrthographicSize(4.f);
    camera->setAspect(0.5f);
    // Under perspective these points would drift towards the centre as the distance grows; here
    // they must stay on the edge. All three distances lie between the clip planes.
    for (float distance : {1.f, 10.f, 50.f}) {
        EXPECT_NEAR(camera->worldToScreenPoint({0, 4, distance}).y, 1280.f, 0.05f) << distance;
        EXPECT_NEAR(camera->worldToScreenPoint({2, 0, distance}).x, 720.f, 0.05f) << distance;
    }
    // The lower left pixel maps to x = -4 * 0.5 = -2 and y = -4, and its ray points straight ahead
    // instead of fanning out.
    Ray corner = camera->screenPointToRay({0, 0});
    EXPECT_NEAR(corner.direction.z, 1.f, 1e-5f);
    EXPECT_NEAR(corner.origin.x, -2.f, 1e-3f);
    EXPECT_NEAR(corner.origin.y, -4.f, 1e-3f);
    camera->setOrthographic(false);
    EXPECT_NEAR(camera->worldToScreenPoint({0, 10.f * std::tan(glm::radians(30.f)), 10}).y, 1280.f,
                0.5f)
        << "back to the perspective view";
}

TEST_F(CameraTest, BoxVisibilityFollowsTheViewVolume) {
    camera->transform().setPosition({0, 0, 0});
    camera->transform().setRotation(glm::quat(1, 0, 0, 0));
    struct Case {
        Bounds box;
        bool visible;
    };
    // Boxes are given as centre and half extents. At z = 10 the view reaches about 3.25 to the
    // side: the box centred at 6 with half width 5 starts at x = 1 and shows, while the one at 9
    // starts at 4 and does not. The tiny box ends at z = 0.15, before the near plane, and the one
    // at 200 lies past the far plane.
    for (Case c : {Case{{{0, 0, 10}, {1, 1, 1}}, true}, Case{{{0, 0, -10}, {1, 1, 1}}, false},
                   Case{{{100, 0, 10}, {1, 1, 1}}, false}, Case{{{0, 0, 200}, {1, 1, 1}}, false},
                   Case{{{0, 0, 0.1f}, {0.05f, 0.05f, 0.05f}}, false},
                   Case{{{6, 0, 10}, {5, 1, 1}}, true}, Case{{{9, 0, 10}, {5, 1, 1}}, false}}) {
        EXPECT_EQ(camera->isVisible(c.box), c.visible) << c.box.center.x << "," << c.box.center.z;
    }
}

// Disabling the tagged camera must make main() fall back to the other one, not return null.
TEST_F(CameraTest, MainCameraPrefersTheTaggedOne) {
    SceneObject::create("other")->addComponent<Camera>();
    EXPECT_EQ(Camera::main(), camera);
    camera->setEnabled(false);
    EXPECT_NE(Camera::main(), nullptr);
    EXPECT_NE(Camera::main(), camera);
}

}  // namespace
}  // namespace gridlock
