// The environment with a few cars and obstacles on a 6 x 8 board, drawn by the GL backend
// from the game's framings (SDL's offscreen driver, no X server). Each picture is written to
// /tmp so that a person can look at it; the checks read pixels and the draw statistics.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "content/models/car_model.h"
#include "content/models/coin_model.h"
#include "content/models/environment_model.h"
#include "content/models/obstacle_model.h"
#include "content/models/prop_models.h"
#include "platform/core/camera.h"
#include "platform/core/scene_object.h"
#include "platform/render/render.h"
#include "testkit/harness.h"

namespace Kestrel::Models {
namespace {

using gridlock::Color;
using gridlock::SceneObject;

constexpr float kPitch = 55.f;
constexpr float kFieldOfView = 50.f;

float luminance(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

class EnvironmentGallery : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        h = std::make_unique<gridlock::testkit::Harness>();
        gridlock::RenderSettings::reset();
        gridlock::RenderSettings::setAmbientColor(Color::hex(0x8c9bb0));
        gridlock::RenderSettings::setShadowDistance(45.f);
        gridlock::WindowOptions o;
        o.forceOffscreen = true;
        auto w = gridlock::Window::open(o);
        ASSERT_TRUE(w) << w.error();
        window = std::move(w).value();
        auto r = gridlock::Renderer::createGl();
        ASSERT_TRUE(r) << r.error();
        renderer = std::move(r).value();
        renderer->install(h->engine());
        buildScene();
    }
    void TearDown() override {
        h.reset();
        renderer.reset();
        window.reset();
    }

    void buildScene() {
        SceneObject* sun = SceneObject::create("Sun");
        sun->transform().setEulerAngles({52.f, -35.f, 0.f});
        auto* light = sun->addComponent<gridlock::DirectionalLight>();
        light->setColor(Color::hex(0xfff4e0));
        light->setIntensity(0.85f);
        light->setShadowStrength(0.55f);

        SceneObject* cam = SceneObject::create("Main Camera");
        camera = cam->addComponent<gridlock::Camera>();
        camera->setFieldOfView(kFieldOfView);
        camera->setBackgroundColor(Color::hex(0xbfe3f5));

        root = SceneObject::create("Environment");
        env = BuildEnvironment(*root, Skins::EnvironmentSkinDesigns().front());
    }

    void placePieces() {
        // Cars: (column, row, heading, length) of the level's grid; row 0 at the far edge.
        struct Placed {
            int x, y, angle, length;
        };
        const Placed cars[] = {{0, 0, 90, 2}, {3, 0, 0, 3}, {1, 2, 0, 2},  {2, 3, 90, 3},
                               {5, 3, 0, 2},  {0, 5, 0, 3}, {3, 6, 90, 2}, {4, 4, 0, 2}};
        const Skins::CarSkinDesign& classic = Skins::CarSkinDesigns().front();
        int i = 0;
        for (const Placed& p : cars)
            place(p.x, p.y, p.angle, p.length, [&](SceneObject& o) {
                BuildCar(o, SkinCarLook(classic, p.length, i));
                ++i;
            });
        place(2, 1, 0, 1, [](SceneObject& o) { BuildCone(o); });
        place(5, 0, 0, 1, [](SceneObject& o) { BuildBarrier(o); });
        const EnvironmentLook& town = Skins::EnvironmentSkinDesigns().front();
        place(1, 4, 0, 2, [&](SceneObject& o) { BuildBlock(o, BlockColorsOf(town)); });
        place(5, 6, 0, 1, [&](SceneObject& o) { BuildGate(o, GateColorsOf(town)); });
        place(2, 7, 90, 1, [](SceneObject& o) { BuildCone(o); });
    }

    // A piece of `length` cells at grid cell (x, y), heading `angle`, centred on its cells.
    template <class Build>
    void place(int x, int y, int angle, int length, Build build) {
        glm::quat q = gridlock::Transform::fromEuler({0.f, static_cast<float>(angle), 0.f});
        glm::vec3 anchor(static_cast<float>(x), 0.f, static_cast<float>(kAuthoredBoardHeight - y));
        glm::vec3 centre = anchor + glm::vec3(0.5f, 0.f, -0.5f) +
                           q * glm::vec3(0.f, 0.f, -(static_cast<float>(length) - 1.f) * 0.5f);
        SceneObject* o = SceneObject::create("Piece");
        o->transform().setPosition(centre);
        o->transform().setRotation(q);
        build(*o);
    }

    // The camera's framings: pitched down, turned by `yaw`, fitted to `width` across.
    void frame(float yaw, float width) {
        const float v = glm::radians(kFieldOfView);
        const float hfov = 2.f * std::atan(std::tan(v / 2.f) * camera->aspect());
        const float k = width / (2.f * std::tan(hfov / 2.f));
        glm::quat q = gridlock::Transform::fromEuler({kPitch, yaw, 0.f});
        glm::vec3 centre(kAuthoredBoardWidth / 2.f, 0.f, kAuthoredBoardHeight / 2.f);
        camera->transform().setRotation(q);
        camera->transform().setPosition(centre - k * (q * glm::vec3(0.f, 0.f, 1.f)));
    }
    void gameFraming() {
        const float w = kAuthoredBoardWidth, hgt = kAuthoredBoardHeight;
        frame(-15.f, std::sqrt(w * w + hgt * hgt) + 1.f);
    }
    void menuFraming() { frame(0.f, kAuthoredBoardWidth + 5.f); }

    void shoot(const std::string& name) {
        h->frames(2);
        ASSERT_FALSE(renderer->failed()) << renderer->error();
        auto saved = renderer->saveScreenshot("/tmp/gridlock_gallery_" + name + ".png");
        EXPECT_TRUE(saved) << saved.error();
    }
    Color at(glm::vec3 world) {
        glm::vec2 p(camera->worldToScreenPoint(world));
        return renderer->screenPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }

    std::unique_ptr<gridlock::Window> window;
    std::unique_ptr<gridlock::Renderer> renderer;
    std::unique_ptr<gridlock::testkit::Harness> h;
    gridlock::Camera* camera = nullptr;
    SceneObject* root = nullptr;
    EnvironmentModel env;
};

TEST_F(EnvironmentGallery, GameFramingShowsTheBoardInItsSceneryInAFewDrawCalls) {
    gameFraming();
    h->frames(1);
    // The scenery merges its static pieces per side and shares its meshes and materials:
    // it costs about two dozen batches and as many shadow batches as it has casters.
    const gridlock::RenderStats scenery = renderer->stats();
    EXPECT_LE(scenery.drawCalls, 40) << "instances: " << scenery.meshInstances;
    placePieces();
    shoot("game");
    std::printf("draw calls: scenery %d (%d shadow), with the pieces %d (%d shadow)\n",
                scenery.drawCalls, scenery.shadowDrawCalls, renderer->stats().drawCalls,
                renderer->stats().shadowDrawCalls);
    // Scenery fills the view: no sky shows, even along the top edge.
    const Color sky = camera->backgroundColor();
    int skyPixels = 0;
    for (int x = 0; x < camera->pixelWidth(); x += 4) {
        Color c = renderer->screenPixel(x, camera->pixelHeight() - 1);
        if (std::abs(c.r - sky.r) + std::abs(c.g - sky.g) + std::abs(c.b - sky.b) < 0.03f)
            ++skyPixels;
    }
    EXPECT_EQ(skyPixels, 0);
    // Greenery round the far road: lawns and trees cover much of the top of the picture.
    int green = 0, sampled = 0;
    for (int y = camera->pixelHeight() * 3 / 4; y < camera->pixelHeight(); y += 4)
        for (int x = 0; x < camera->pixelWidth(); x += 4, ++sampled) {
            Color c = renderer->screenPixel(x, y);
            if (c.g > c.r + 0.08f && c.g > c.b + 0.08f) ++green;
        }
    EXPECT_GT(green, sampled / 6);
    // The play look: a free cell of the board is dark asphalt; the lit red lamp glows.
    EXPECT_LT(luminance(at({4.5f, 0.f, 6.5f})), 0.35f);
    Color red = at(env.trafficLight.topColoredLight->transform().position());
    EXPECT_GT(red.r, 0.8f);
    EXPECT_LT(red.g, 0.4f);
}

TEST_F(EnvironmentGallery, MenuFramingInTheCalmLookAndTheFallenSign) {
    placePieces();
    env.parkingPatternMaterial->setFloat("_BlendCoef", 1.f);
    menuFraming();
    h->frames(1);
    Color calm = at({4.5f, 0.f, 6.5f});
    env.buildingSign.animator->setTrigger(kHasFallenTrigger);
    h->seconds(1.2);
    shoot("menu");
    env.parkingPatternMaterial->setFloat("_BlendCoef", 0.f);
    h->frames(1);
    Color play = at({4.5f, 0.f, 6.5f});
    // The start and win screens show a lighter board than play does.
    EXPECT_GT(luminance(calm), luminance(play) + 0.05f);
}

TEST_F(EnvironmentGallery, CoinsAndPropsUpClose) {
    // A handful of coins lying and standing on the far sidewalk, in front of the props.
    glm::vec3 origin(1.5f, 0.f, kAuthoredBoardHeight + 5.3f);
    std::vector<SceneObject*> coins;
    for (int i = 0; i < 6; ++i) {
        SceneObject* coin = coins.emplace_back(SceneObject::create("Coin"));
        BuildCoin(*coin);
        float a = static_cast<float>(i) * 60.f;
        coin->transform().setPosition(origin + glm::vec3(0.45f * static_cast<float>(i), 0.3f,
                                                         -0.2f * static_cast<float>(i % 2)));
        coin->transform().setEulerAngles({i % 2 == 0 ? 90.f : 20.f, a, 0.f});
    }
    camera->transform().setPosition(origin + glm::vec3(0.3f, 7.5f, -6.2f));
    camera->transform().setEulerAngles({48.f, 0.f, 0.f});
    shoot("props");
    // The coin standing on its edge shows its gold face to the camera.
    Color gold = at(coins[0]->transform().position() + glm::vec3(0.15f, 0.f, -0.05f));
    EXPECT_GT(gold.r, 0.6f);
    EXPECT_GT(gold.r, gold.b + 0.3f);
}

}  // namespace
}  // namespace Kestrel::Models
