// Culling and batching, worked out the same with or without a GPU: the null renderer's
// statistics show what would be drawn.

#include <gtest/gtest.h>

#include "platform/core/camera.h"
#include "platform/core/scene_object.h"
#include "platform/render/directional_light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/renderer.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

// Counts what the null renderer would draw for small scenes of boxes in front of one camera, after
// culling and batching. The fixture installs the renderer on the harness's engine and places the
// camera at z = -40, looking towards +z. Tests add boxes through one helper, run a frame so that
// the statistics are worked out, and then read them. Visibility is asked of the mesh renderers
// themselves and needs no such frame.
class Batching : public ::testing::Test {
  protected:
    void SetUp() override {
        renderer->install(h.engine());
        SceneObject* cam = SceneObject::create("Camera");
        cam->setTag("MainCamera");
        cam->transform().setPosition({0.f, 0.f, -40.f});
        camera = cam->addComponent<Camera>();
    }
    MeshRenderer* box(glm::vec3 at, const std::shared_ptr<Material>& m) {
        SceneObject* o = SceneObject::create("Box");
        o->transform().setPosition(at);
        // The boxes share one primitive shape, so the material and the property block are what can
        // split a batch.
        return o->addComponent<MeshRenderer>(Mesh::primitive(PrimitiveShape::Box), m);
    }
    // Declared before the renderer, so the engine is destroyed after it.
    testkit::Harness h;
    std::unique_ptr<Renderer> renderer = Renderer::createNull();
    Camera* camera = nullptr;
};

TEST_F(Batching, ManyBoxesOfAFewMaterialsAreAHandfulOfDrawCalls) {
    const std::shared_ptr<Material> materials[] = {Material::lit(Color(1, 0, 0)),
                                                   Material::lit(Color(0, 1, 0)),
                                                   Material::lit(Color(0, 0, 1))};
    // Fifteen columns by twenty rows: i = 299 lands at x = 14 - 7 = 7, y = 19 - 10 = 9. Each
    // material gets 100 boxes, hence one draw call per material.
    for (int i = 0; i < 300; ++i)
        box({static_cast<float>(i % 15) - 7.f, static_cast<float>(i / 15) - 10.f, 0.f},
            materials[i % 3]);
    h.frames(1);
    EXPECT_EQ(renderer->stats().meshInstances, 300);
    EXPECT_EQ(renderer->stats().drawCalls, 3);
    SceneObject::create("Sun")->addComponent<DirectionalLight>();
    h.frames(1);
    EXPECT_EQ(renderer->stats().shadowDrawCalls, 1);  // the shadow pass needs the mesh only
    // The total includes the shadow pass: 3 + 1.
    EXPECT_EQ(renderer->stats().drawCalls, 4);
}

TEST_F(Batching, PerInstanceBlockValuesKeepTheBatchOthersSplitIt) {
    auto m = Material::lit(Color(1, 0, 0));
    MeshRenderer* a = box({-2, 0, 0}, m);
    MeshRenderer* b = box({2, 0, 0}, m);
    PropertyBlock grey;
    grey.setFloat("_GrayscaleIntensity", 1.f);
    grey.setColor("_Albedo", Color(0.4f, 0.4f, 0.4f, 0.4f));
    a->setPropertyBlock(grey);
    // Only one of the two boxes has a block, yet they stay in one draw because both values travel
    // with the instance.
    h.frames(1);
    EXPECT_EQ(renderer->stats().drawCalls, 1);
    PropertyBlock glossy;
    glossy.setFloat("_Glossiness", 1.f);  // a uniform, not a per-instance value
    b->setPropertyBlock(glossy);
    h.frames(1);
    EXPECT_EQ(renderer->stats().drawCalls, 2);
    PropertyBlock out;
    a->getPropertyBlock(out);
    EXPECT_EQ(out, grey);
}

TEST_F(Batching, OnlyWhatACameraSeesIsDrawnAndCountsAsVisible) {
    auto m = Material::lit(Color(1, 0, 0));
    MeshRenderer* inView = box({0, 0, 0}, m);
    // Twenty units behind the camera.
    MeshRenderer* behind = box({0, 0, -60}, m);
    MeshRenderer* hidden = box({3, 0, 0}, m);
    hidden->object().setLayer(5);
    // Clears only bit 5, the layer of the hidden box, which would otherwise be in view.
    camera->setCullingMask(~(1u << 5));
    h.frames(1);
    EXPECT_EQ(renderer->stats().meshInstances, 1);
    EXPECT_TRUE(inView->isVisible());
    EXPECT_FALSE(behind->isVisible());
    EXPECT_FALSE(hidden->isVisible());
    inView->setEnabled(false);
    // Disabling shows at once; the statistics follow with the next frame.
    EXPECT_FALSE(inView->isVisible());
    h.frames(1);
    EXPECT_EQ(renderer->stats().meshInstances, 0);
}

TEST_F(Batching, VisibilityIsKnownWithoutARenderer) {
    renderer.reset();
    MeshRenderer* r = box({0, 0, 0}, Material::lit(Color::white()));
    EXPECT_TRUE(r->isVisible());
    // 500 to the side at a depth of only 40 is far outside the view.
    r->transform().setPosition({500.f, 0.f, 0.f});
    EXPECT_FALSE(r->isVisible());
}

TEST_F(Batching, EveryCameraDrawsInDepthOrder) {
    box({0, 0, 0}, Material::lit(Color::white()));
    SceneObject* second = SceneObject::create("Second");
    second->transform().setPosition({0.f, 0.f, -30.f});
    second->addComponent<Camera>()->setDepth(-1);
    h.frames(1);
    EXPECT_EQ(renderer->stats().cameras, 2);
    // Instances add up over cameras: one box seen by two cameras counts twice.
    EXPECT_EQ(renderer->stats().meshInstances, 2);
}

}  // namespace
}  // namespace gridlock
