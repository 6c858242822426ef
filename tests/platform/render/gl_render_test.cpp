// The GL backend on SDL's offscreen video driver (EGL, no X server): the demo scene is drawn
// and its pixels are read back.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/render/render.h"
#include "platform/render/render_settings.h"
#include "platform/render/shader_sources.h"
#include "platform/ui/demo_scene.h"
#include "platform/ui/ui.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

// Draws real scenes through the GL renderer in an offscreen window and compares pixels read back
// with colours worked out on the CPU. The fixture opens the window, creates the renderer on it and
// installs that on the harness's engine; the teardown runs the other way, because GPU objects need
// a living context. Tests build a scene, run frames, project world points or node corners to
// screen pixels and compare within a tolerance. Tolerances are wider for lit surfaces than for
// flat colours.
float luminance(Color c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
}

// Alpha is not compared; the label tells which sample failed, since one test checks several.
void expectNear(Color actual, Color expected, float tolerance, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

class GlRender : public ::testing::Test {
  protected:
    void SetUp() override {
        // Must be set before the window opens, as SDL picks its video driver when video is
        // initialised.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        h = std::make_unique<testkit::Harness>();
        // The render settings are static, and a test here changes the ambient colour, so each test
        // starts from the defaults.
        RenderSettings::reset();
        WindowOptions o;
        o.forceOffscreen = true;
        auto w = Window::open(o);
        // A failed assertion in SetUp makes gtest skip the test body, so no test runs without a
        // window or renderer.
        ASSERT_TRUE(w) << w.error();
        window = std::move(w).value();
        // Comes after the window, whose context the GL calls need.
        auto r = Renderer::createGl();
        ASSERT_TRUE(r) << r.error();
        renderer = std::move(r).value();
        renderer->install(h->engine());
    }
    void TearDown() override {
        h.reset();  // the scene's GPU objects go while the context lives
        renderer.reset();
        window.reset();
    }
    glm::vec2 toScreen(glm::vec3 world) const {
        // The conversion to vec2 drops the depth and keeps the pixel position.
        return glm::vec2(demo->camera->worldToScreenPoint(world));
    }
    Color at(glm::vec2 p) {
        return renderer->screenPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // The colour a surface of this colour facing up gets from the demo's light.
    Color litFromAbove(Color base) const {
        // The light's direction is the way the light travels, so it is negated to point towards
        // the light. For a surface facing straight up, the cosine of the angle to the light is
        // then just l.y, and max() cuts off light from below.
        glm::vec3 l = -glm::normalize(demo->light->direction());
        Color light = demo->light->color();
        float i = demo->light->intensity() * std::max(0.f, l.y);
        Color a = RenderSettings::ambientColor();
        // The result is not clamped: a bright base can come out above 1, which the caller must
        // allow for.
        return {base.r * (a.r + light.r * i), base.g * (a.g + light.g * i),
                base.b * (a.b + light.b * i)};
    }

    // Members are destroyed in reverse order, so scene, harness, renderer and window would go in
    // the same order as in TearDown.
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<testkit::Harness> h;
    std::shared_ptr<DemoScene> demo;
};

TEST_F(GlRender, LitBoxIsItsColourAndItsShadowIsDarkerThanThePlane) {
    demo = buildDemoScene();
    h->frames(2);
    ASSERT_FALSE(renderer->failed()) << renderer->error();
    glm::vec2 top = toScreen({0.f, 1.2f, 0.f});
    expectNear(at(top), litFromAbove(demo->palette[0]), 0.05f, "top of the front box");

    // Follow the light from a point just inside the box top down to the ground.
    glm::vec3 l = glm::normalize(demo->light->direction());
    glm::vec3 inside(0.6f, 1.1f, 0.6f);
    // Walks along the light until y is 0: inside.y + t * l.y = 0 gives t = inside.y / -l.y. With
    // l.y = -0.5 that is t = 1.1 / 0.5 = 2.2. The light must point downwards for this to hold.
    glm::vec3 shadowed = inside + l * (inside.y / -l.y);
    Color shadow = at(toScreen(shadowed));
    Color ground = at(toScreen({-1.2f, 0.f, -2.8f}));
    expectNear(ground, litFromAbove(Color::hex(0x8c9099)), 0.05f, "lit ground");
    // Only an upper bound: ambient light still reaches the shadow, so it is darker but not black.
    EXPECT_LT(luminance(shadow), luminance(ground) * 0.8f);
}

TEST_F(GlRender, GrayscaleIntensityOneTurnsTheBoxGrey) {
    demo = buildDemoScene();
    PropertyBlock block;
    block.setFloat("_GrayscaleIntensity", 1.f);
    demo->frontBox->setPropertyBlock(block);
    h->frames(2);
    Color c = at(toScreen({0.f, 1.2f, 0.f}));
    // Grey means equal channels; the check on luminance below makes sure that the brightness of
    // the lit colour survived.
    EXPECT_NEAR(c.r, c.g, 0.02f);
    EXPECT_NEAR(c.g, c.b, 0.02f);
    EXPECT_NEAR(luminance(c), luminance(litFromAbove(demo->palette[0])), 0.04f);
    block.setFloat("_GrayscaleIntensity", 0.f);
    block.setColor("_Albedo", Color(0.4f, 0.4f, 0.4f, 0.4f));  // the launch shine
    demo->frontBox->setPropertyBlock(block);
    h->frames(1);
    Color lit = litFromAbove(demo->palette[0]);
    // The albedo value is added on top of the lit colour. Red is clamped as the screen would do
    // it: 0.7 + 0.4 is shown as 1.
    expectNear(at(toScreen({0.f, 1.2f, 0.f})),
               Color(std::min(1.f, lit.r + 0.4f), lit.g + 0.4f, lit.b + 0.4f), 0.05f, "shine");
}

TEST_F(GlRender, ScreenButtonAndWorldTextAreDrawnWhereTheirNodesSay) {
    demo = buildDemoScene({4, 0, 0});
    h->frames(2);
    // Screen space: node corners are pixels.
    glm::vec3 b[4];
    demo->button->getComponent<RectNode>()->worldCorners(b);
    // Corners 0 and 2 are opposite ones, so their mean height is the middle; the sample lies 12
    // pixels in from the left edge.
    glm::vec2 inside(b[0].x + 12.f, (b[0].y + b[2].y) * 0.5f);
    expectNear(at(inside), demo->palette[0], 0.02f, "button face");
    // The same distance outside that edge the colour must differ, which shows that the button ends
    // where its node says.
    EXPECT_GT(std::abs(at({b[0].x - 12.f, inside.y}).g - demo->palette[0].g), 0.1f);

    // World space: the panel's corners through the camera.
    glm::vec3 w[4];
    demo->worldPanel->worldCorners(w);
    glm::vec2 lo = toScreen(w[0]), hi = toScreen(w[2]);
    // A point near the lower-left corner: with lo = (100, 200) and hi = (300, 300) it is (106,
    // 210).
    Color panel = at(lo + (hi - lo) * glm::vec2(0.03f, 0.1f));
    EXPECT_LT(luminance(panel), 0.3f);
    EXPECT_GT(panel.b, panel.r);
    // Ten pixels over the panel's top edge, where the brighter scene behind must show.
    Color above = at({(lo.x + hi.x) * 0.5f, hi.y + 10.f});
    EXPECT_GT(luminance(above), 0.4f);
    // White glyphs across the middle of the panel, none outside it.
    int white = 0;
    // Walks one pixel row at mid height; only near-white pixels pass 0.85, so the dark panel
    // itself is not counted.
    for (float x = lo.x; x < hi.x; x += 1.f)
        if (luminance(at({x, (lo.y + hi.y) * 0.5f})) > 0.85f) ++white;
    EXPECT_GT(white, 20);
    int whiteBelow = 0;
    // The same walk 12 pixels below the panel, where a single white pixel is already a failure.
    for (float x = lo.x; x < hi.x; x += 1.f)
        if (luminance(at({x, lo.y - 12.f})) > 0.85f) ++whiteBelow;
    EXPECT_EQ(whiteBelow, 0);
}

TEST_F(GlRender, ClickingTheButtonChangesItsColourAndTheBox) {
    demo = buildDemoScene({4, 0, 0});
    h->frames(2);
    glm::vec3 b[4];
    demo->button->getComponent<RectNode>()->worldCorners(b);
    glm::vec2 centre = glm::vec2(b[0] + b[2]) * 0.5f;
    h->tap(centre);
    h->frames(1);
    EXPECT_EQ(demo->clicks, 1);
    // Away from the centre, at the left end of the button, the face colour is sampled again after
    // the tap.
    glm::vec2 face(b[0].x + 12.f, centre.y);
    expectNear(at(face), demo->palette[1], 0.02f, "button after the click");
    h->seconds(1.0);  // let the hop finish
    expectNear(at(toScreen({0.f, 1.2f, 0.f})), litFromAbove(demo->palette[1]), 0.05f, "box");
}

TEST_F(GlRender, CameraDrawsIntoARenderTextureThatAnImageShows) {
    SceneObject* box = SceneObject::create("Box");
    box->addComponent<MeshRenderer>(Mesh::primitive(PrimitiveShape::Box),
                                    std::make_shared<Material>(Shader::find("Unlit")))
        ->material()
        ->setColor(Color(0.f, 1.f, 0.f));
    SceneObject* cam = SceneObject::create("Preview Camera");
    cam->transform().setPosition({0.f, 0.f, -3.f});
    Camera* camera = cam->addComponent<Camera>();
    auto target = std::make_shared<RenderTexture>(64, 32, 16);
    camera->setTargetTexture(target);
    camera->setBackgroundColor(Color(0.f, 0.f, 1.f));
    // Size and aspect follow the target as soon as it is set, before a frame runs: 64 / 32 = 2.
    EXPECT_EQ(camera->pixelWidth(), 64);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.f);

    Canvas* canvas = Canvas::create("Canvas", CanvasMode::ScreenSpace);
    SceneObject* view = SceneObject::create("Preview", &canvas->transform());
    view->addComponent<RectNode>()->stretchToParent();
    view->addComponent<Image>()->setTexture(target);
    h->frames(2);
    ASSERT_FALSE(renderer->failed()) << renderer->error();
    std::vector<std::uint8_t> px = renderer->readTexture(*target);
    ASSERT_EQ(px.size(), 64u * 32u * 4u);
    auto texel = [&](int x, int y) {
        // Rows are packed without gaps, four bytes a pixel: (1, 1) starts at byte (64 + 1) * 4 =
        // 260.
        std::size_t i = (static_cast<std::size_t>(y) * 64u + static_cast<std::size_t>(x)) * 4u;
        return Color(px[i] / 255.f, px[i + 1] / 255.f, px[i + 2] / 255.f);
    };
    expectNear(texel(32, 16), Color(0, 1, 0), 0.01f, "box in the texture");
    expectNear(texel(1, 1), Color(0, 0, 1), 0.01f, "background in the texture");
    // The screen shows the texture stretched over it.
    expectNear(renderer->screenPixel(360, 640), Color(0, 1, 0), 0.02f, "screen centre");
    expectNear(renderer->screenPixel(4, 4), Color(0, 0, 1), 0.02f, "screen corner");
}

TEST_F(GlRender, MissingPictureShowsMagenta) {
    Canvas* canvas = Canvas::create("Canvas", CanvasMode::ScreenSpace);
    SceneObject* o = SceneObject::create("Picture", &canvas->transform());
    o->addComponent<RectNode>()->stretchToParent();
    // Loading a missing file still yields a texture, so the image has something to draw and the
    // frame goes on.
    o->addComponent<Image>()->setTexture(Texture::load("/nonexistent/pictures/coin.png"));
    h->frames(1);
    EXPECT_TRUE(h->log().contains(LogLevel::Error,
                                  "[Texture]: Cannot read picture /nonexistent/pictures/coin.png: "
                                  "Cannot read /nonexistent/pictures/coin.png: No such file or "
                                  "directory; showing the placeholder"));
    // The image covers the whole screen, so one pixel is enough to tell.
    expectNear(renderer->screenPixel(100, 100), Color(1, 0, 1), 0.01f, "placeholder");
}

TEST_F(GlRender, PatternBlendsBetweenItsTwoLooks) {
    SceneObject* cam = SceneObject::create("Camera");
    cam->transform().setPosition({0.f, 5.f, 0.f});
    // A quarter turn about x takes the camera's forward +z to -y, straight down at the ground.
    cam->transform().setRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(1, 0, 0)));
    cam->addComponent<Camera>();
    auto m = std::make_shared<Material>(Shader::find("Pattern"));
    // Fill and lines share one colour within each look, so it does not matter whether the sampled
    // pixel falls on a line.
    m->setColor("_ColorA", Color(1, 0, 0));
    m->setColor("_LineColorA", Color(1, 0, 0));
    m->setColor("_ColorB", Color(0, 0, 1));
    m->setColor("_LineColorB", Color(0, 0, 1));
    SceneObject::create("Ground")->addComponent<MeshRenderer>(Mesh::plane(20.f, 20.f), m);
    RenderSettings::setAmbientColor(Color::white());  // no light: ambient only, exact colours
    for (float blend : {0.f, 0.5f, 1.f}) {
        m->setFloat("_BlendCoef", blend);
        h->frames(1);
        // At 0.5 both looks count half: (0.5, 0, 0.5).
        expectNear(renderer->screenPixel(360, 640), Color(1.f - blend, 0.f, blend), 0.02f,
                   "blended pattern");
    }
}

// A screen of a fixed shape in a wider window: the camera and the screen-space canvases draw
// inside the centred viewport only, the bars beside it stay black, and screen points count
// from the viewport's corner.
TEST_F(GlRender, AScreenOfFixedShapeDrawsInItsViewportWithBlackBars) {
    Screen::setFixedAspect(0.25f);  // 320 x 1280 in the 720 x 1280 window, from x = 200
    // 1280 * 0.25 = 320 wide, centred at (720 - 320) / 2 = 200. The pixel positions below rest on
    // these numbers, so the test stops here if they differ.
    ASSERT_EQ(Screen::viewport(), (Rect{200.f, 0.f, 320.f, 1280.f}));
    SceneObject* cam = SceneObject::create("Camera");
    cam->transform().setPosition({0.f, 0.f, -5.f});
    Camera* camera = cam->addComponent<Camera>();
    camera->setBackgroundColor(Color(0.f, 1.f, 0.f));
    SceneObject::create("Box")
        ->addComponent<MeshRenderer>(Mesh::primitive(PrimitiveShape::Box),
                                     std::make_shared<Material>(Shader::find("Unlit")))
        ->material()
        ->setColor(Color(1.f, 0.f, 0.f));
    Canvas* canvas = Canvas::create("Canvas", CanvasMode::ScreenSpace);
    SceneObject* corner = SceneObject::create("Corner", &canvas->transform());
    RectNode* node = corner->addComponent<RectNode>();
    // Anchors and pivot at zero pin the node to the lower-left corner of the screen, not of the
    // window.
    node->setAnchors({0.f, 0.f}, {0.f, 0.f});
    node->setPivot({0.f, 0.f});
    node->setSizeDelta({2000.f, 200.f});  // wider than the screen: cut at its edge
    corner->addComponent<Image>(Color(0.f, 0.f, 1.f));
    h->frames(2);
    ASSERT_FALSE(renderer->failed()) << renderer->error();

    std::vector<std::uint8_t> pixels = renderer->readScreen();
    ASSERT_EQ(pixels.size(), 720u * 1280u * 4u);
    // Indexes the whole window, bars included, while screenPixel() counts from the viewport.
    // Window (360, 640) is screen (160, 640).
    auto windowPixel = [&](int x, int y) {
        std::size_t i = (static_cast<std::size_t>(y) * 720u + static_cast<std::size_t>(x)) * 4u;
        return Color(pixels[i] / 255.f, pixels[i + 1] / 255.f, pixels[i + 2] / 255.f);
    };
    // Columns 199 and 520 are the first ones outside the viewport on either side. At y = 20 they
    // are level with the 200 pixel high blue strip, so a strip that was not cut would show up at x
    // = 520.
    for (glm::ivec2 bar :
         {glm::ivec2(10, 640), glm::ivec2(199, 20), glm::ivec2(520, 20), glm::ivec2(710, 1270)})
        expectNear(windowPixel(bar.x, bar.y), Color(0, 0, 0), 0.01f, "bar");
    expectNear(windowPixel(360, 640), Color(1, 0, 0), 0.02f, "the box, at the screen's centre");
    // High enough to clear the blue strip and far enough left to miss the box.
    expectNear(windowPixel(205, 1270), Color(0, 1, 0), 0.02f, "the camera's background");
    expectNear(windowPixel(205, 5), Color(0, 0, 1), 0.02f, "the canvas's lower-left corner");
    expectNear(windowPixel(515, 5), Color(0, 0, 1), 0.02f, "the canvas up to the screen's edge");
    // Screen points: the viewport's own.
    expectNear(renderer->screenPixel(160, 640), Color(1, 0, 0), 0.02f, "screen centre");
    expectNear(renderer->screenPixel(2, 2), Color(0, 0, 1), 0.02f, "screen corner");
    // Screen columns run from 0 to 319; one further reads as clear instead of the bar's black.
    EXPECT_EQ(renderer->screenPixel(320, 640), Color::clear()) << "past the screen";
    expectNear(at(glm::vec2(camera->worldToScreenPoint({0.f, 0.f, 0.f}))), Color(1, 0, 0), 0.02f,
               "the box where the camera puts it");
}

TEST_F(GlRender, ShaderThatDoesNotCompileStopsDrawingWithItsLog) {
    // The vertex stage is the stock one, so the undeclared name in the fragment stage is the only
    // error.
    auto broken = std::make_shared<Shader>("Broken", shader_sources::kMeshVertex,
                                           "out vec4 fragColor; void main() { fragColor = nope; }",
                                           std::vector<ShaderProperty>{});
    SceneObject* cam = SceneObject::create("Camera");
    cam->transform().setPosition({0.f, 0.f, -5.f});
    cam->addComponent<Camera>();
    SceneObject::create("Box")->addComponent<MeshRenderer>(Mesh::primitive(PrimitiveShape::Box),
                                                           std::make_shared<Material>(broken));
    // The shader is compiled when it is first drawn with, so the failure appears only after a
    // frame.
    h->frames(1);
    ASSERT_TRUE(renderer->failed());
    EXPECT_NE(renderer->error().find("Shader \"Broken\" (fragment) does not compile"),
              std::string::npos);
    EXPECT_NE(renderer->error().find("nope"), std::string::npos);  // the compiler's own words
    bool logged = false;
    // The message may be spread over other log lines, so one error line naming the shader is
    // enough.
    for (const LogLine& l : h->log().lines())
        logged =
            logged || (l.level == LogLevel::Error && l.message.find("Broken") != std::string::npos);
    EXPECT_TRUE(logged);
}

}  // namespace
}  // namespace gridlock
