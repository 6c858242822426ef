// The loading screen as the game builds it, headless: its parts stay on screen and apart at
// every window shape, its text reads on its plate at rest and while fading out over the
// game, taps reach the game once it fades, and its car drives on unscaled time with wheels
// that roll as far as it goes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/loading_drive.h"
#include "content/loading_screen.h"
#include "framework/startup/game_loading.h"
#include "framework/startup/initialiser.h"
#include "framework/startup/loading_graphics.h"
#include "framework/startup/tween_init_module.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"
#include "platform/io/settings.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_node.h"
#include "testkit/harness.h"

namespace Kestrel::Content {
namespace {

using gridlock::Color;
using gridlock::Rect;
using gridlock::RectNode;
using gridlock::SceneObject;

// WCAG's relative luminance and contrast ratio of two opaque colours.
float luminance(Color c) {
    const auto linear = [](float v) {
        return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(c.r) + 0.7152f * linear(c.g) + 0.0722f * linear(c.b);
}

float contrast(Color a, Color b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

Color over(Color top, float alpha, Color below) {
    return Color::lerpUnclamped(below, top, alpha).withAlpha(1.f);
}

Rect screenRect(const RectNode& node) {
    glm::vec3 c[4];
    node.worldCorners(c);
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

bool overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

class LoadingScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset();
        // The game scene's load is never reached here.
        gridlock::Settings::set("startup.gameSceneDelay", 1000.f);
        h = std::make_unique<gridlock::testkit::Harness>();
        auto modules = std::make_shared<ProjectInitSettings>();
        modules->initModules.push_back(std::make_unique<TweenInitModule>());
        gridlock::SceneRecipe recipe;
        recipe.name = "Loading";
        recipe.build = [this, modules](gridlock::Scene&) {
            SceneObject::create("Initialiser")->addComponent<Initialiser>()->initSettings = modules;
            screen = BuildLoadingScreen(100);
        };
        h->engine().setBuildScenes({recipe});
        h->engine().loadScene(0);
        h->frames(1);
        ASSERT_TRUE(screen);
        graphics = screen->getComponent<LoadingGraphics>();
        drive = screen->getComponent<LoadingDrive>();
        ASSERT_NE(graphics, nullptr);
        ASSERT_NE(drive, nullptr);
    }
    void TearDown() override {
        h.reset();
        reset();
    }
    static void reset() {
        GameLoading::WipeStatics();
        Initialiser::WipeStatics();
        gridlock::Settings::resetToDefaults();
        gridlock::Screen::reset();
    }

    RectNode& part(const std::string& name) {
        gridlock::Transform* background = screen->transform().find("Background");
        EXPECT_NE(background, nullptr);
        gridlock::Transform* t = background ? background->find(name) : nullptr;
        EXPECT_NE(t, nullptr) << name;
        return *t->object().getComponent<RectNode>();
    }

    std::unique_ptr<gridlock::testkit::Harness> h;
    gridlock::Ref<SceneObject> screen;
    LoadingGraphics* graphics = nullptr;
    LoadingDrive* drive = nullptr;
};

// In landscape the old screen put the title off the top and the text over the car.
TEST_F(LoadingScreenTest, EveryPartIsOnScreenAndClearOfTheOthersAtEveryShape) {
    const struct {
        int width, height;
    } shapes[] = {{720, 1280},  {800, 1280}, {768, 1024},  {1536, 2048},
                  {1080, 2340}, {1280, 720}, {1920, 1080}, {2560, 1080}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        gridlock::Screen::setSize(shape.width, shape.height);
        screen->getComponent<gridlock::Canvas>()->refresh();
        h->frames(1);
        const Rect whole{0.f, 0.f, static_cast<float>(shape.width),
                         static_cast<float>(shape.height)};
        const auto inside = [](const Rect& r, const Rect& in) {
            constexpr float e = 0.5f;
            return r.x >= in.x - e && r.y >= in.y - e && r.xMax() <= in.xMax() + e &&
                   r.yMax() <= in.yMax() + e;
        };

        const Rect title = screenRect(part("Title"));
        const Rect car = screenRect(*drive->body);
        const Rect road = screenRect(part("Road"));
        const Rect plate = screenRect(part("Progress Plate"));
        const Rect bar = screenRect(graphics->progressImage->node());
        const Rect text = screenRect(graphics->loadingText->node());
        for (const auto& [name, r] : {std::pair{"title", title}, std::pair{"car", car},
                                      std::pair{"plate", plate}, std::pair{"text", text}})
            EXPECT_TRUE(inside(r, whole)) << name << " leaves the screen";
        EXPECT_TRUE(inside(text, plate)) << "the text stands on its plate";
        EXPECT_TRUE(inside(bar, plate)) << "so does the bar";
        EXPECT_FALSE(overlap(text, bar));
        EXPECT_FALSE(overlap(title, car));
        EXPECT_FALSE(overlap(title, road));
        EXPECT_FALSE(overlap(plate, road));
        EXPECT_TRUE(inside(car, {whole.x, road.y, whole.width, whole.height}))
            << "the car is on the road, not under it";
        // The world reaches across the whole screen, however wide.
        for (const char* band : {"Sky", "Scenery", "Road"}) {
            const Rect r = screenRect(part(band));
            EXPECT_LE(r.x, 0.5f) << band;
            EXPECT_GE(r.xMax(), whole.xMax() - 0.5f) << band;
        }
        // Big enough to read: the text's em is at least 2 % of the screen's shorter side.
        const float pixelsPerUnit = screen->getComponent<gridlock::Canvas>()->scaleFactor();
        EXPECT_GE(graphics->loadingText->fontSize() * pixelsPerUnit,
                  0.02f * static_cast<float>(std::min(shape.width, shape.height)));
    }
}

TEST_F(LoadingScreenTest, TheTextReadsOnItsPlateAtRestAndHalfwayThroughTheFade) {
    // The plate's colour under the middle of the text, from its picture.
    gridlock::Image* plate = part("Progress Plate").object().getComponent<gridlock::Image>();
    ASSERT_TRUE(plate->texture());
    ASSERT_FALSE(plate->texture()->isPlaceholder());
    const Rect plateRect = screenRect(plate->node());
    const glm::vec2 at = graphics->loadingText->node().worldCenter();
    const glm::vec2 f((at.x - plateRect.x) / plateRect.width,
                      (at.y - plateRect.y) / plateRect.height);
    const gridlock::Texture& picture = *plate->texture();
    const Color plateColor = picture.pixel(static_cast<int>(f.x * picture.width()),
                                           static_cast<int>(f.y * picture.height()));
    ASSERT_GT(plateColor.a, 0.99f);
    const Color textColor = graphics->loadingText->color();
    EXPECT_GE(contrast(textColor, plateColor), 7.f);

    // Halfway through the fade, over the game's dark board: the large-text minimum.
    GameLoading::SimpleLoad();
    h->frames(1);
    const Color board = Color::hex(0x3b404c);
    float best = 2.f;
    float textAlpha = 1.f, plateAlpha = 1.f;
    for (int i = 0; i < 60 && screen; ++i) {
        const float a = graphics->loadingText->alpha();
        if (std::abs(a - 0.5f) < std::abs(best - 0.5f)) {
            best = a;
            textAlpha = a;
            plateAlpha = plate->alpha();
        }
        h->frames(1);
    }
    ASSERT_NEAR(best, 0.5f, 0.05f);
    EXPECT_GT(plateAlpha, textAlpha) << "the plate stays longer than the text";
    const Color plateSeen = over(plateColor, plateAlpha, board);
    const Color textSeen = over(textColor, textAlpha, plateSeen);
    EXPECT_GE(contrast(textSeen, plateSeen), 3.f);
    EXPECT_FALSE(screen) << "gone once faded";
}

// Records the presses that reach it.
class PressCounter final : public gridlock::Component, public gridlock::PointerHandler {
  public:
    void onPointerDown(const gridlock::PointerEvent&) override { ++presses; }
    int presses = 0;
};

// While it shows, the screen keeps taps from the game; once it starts to fade the game is
// ready behind it and a tap reaches it.
TEST_F(LoadingScreenTest, TapsReachTheGameOnceTheScreenStartsToFade) {
    SceneObject::create("Event System")->addComponent<gridlock::EventSystem>();
    gridlock::Canvas* game = gridlock::Canvas::create("Game", gridlock::CanvasMode::ScreenSpace);
    SceneObject* board = SceneObject::create("Board", &game->transform());
    board->addComponent<RectNode>()->stretchToParent();
    board->addComponent<gridlock::Image>();
    PressCounter* counter = board->addComponent<PressCounter>();
    const glm::vec2 middle(360.f, 640.f);

    h->tap(middle);
    EXPECT_EQ(counter->presses, 0) << "the loading screen covers the game";
    GameLoading::SimpleLoad();
    h->frames(2);
    ASSERT_TRUE(screen) << "still fading";
    h->tap(middle);
    EXPECT_EQ(counter->presses, 1);
}

// Rolling without slipping: the wheels turn clockwise through as much of their rim as the
// car has gone over the road (the road's travel plus the car's own to and fro).
TEST_F(LoadingScreenTest, TheCarDrivesOnUnscaledTimeWithItsWheelsRolling) {
    gridlock::Time::setTimeScale(0.f);
    const auto wheelAngle = [&] { return drive->wheels[0]->transform().localEulerAngles().z; };
    const float carStart = drive->car->anchoredPosition().x;
    const float roadStart = drive->strips[1].image->uvRect().x;
    const float bodyRest = drive->body->anchoredPosition().y;

    double turned = 0.0;  // degrees, counter-clockwise positive
    float previous = wheelAngle();
    float bounce = 0.f;
    float puffAlpha = 0.f;
    const int frames = 30;  // half a second
    for (int i = 0; i < frames; ++i) {
        h->frames(1);
        float step = wheelAngle() - previous;
        step -= 360.f * std::round(step / 360.f);
        turned += step;
        previous = wheelAngle();
        bounce = std::max(bounce, std::abs(drive->body->anchoredPosition().y - bodyRest));
        for (const auto& puff : drive->puffs)
            puffAlpha = std::max(puffAlpha, puff->alpha());
    }
    const double seconds = frames * h->frameDelta();
    const double travelled =
        LoadingDrive::kSpeed * seconds + (drive->car->anchoredPosition().x - carStart);
    EXPECT_LT(turned, 0.0) << "clockwise, for a car going right";
    EXPECT_NEAR(-glm::radians(turned) * drive->wheelRadius, travelled, 0.02 * travelled);

    // The road moved on by its travel over one copy of its picture.
    const LoadingDrive::Strip& road = drive->strips[1];
    float moved = road.image->uvRect().x - roadStart;
    moved -= std::floor(moved);
    EXPECT_NEAR(moved, std::fmod(LoadingDrive::kSpeed * seconds / road.tileWidth, 1.0), 1e-3);
    EXPECT_GT(bounce, 0.5f) << "the body rocks on its springs";
    EXPECT_GT(puffAlpha, 0.2f) << "exhaust puffs show";
}

}  // namespace
}  // namespace Kestrel::Content
