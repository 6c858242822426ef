#include "content/loading_screen.h"

#include <cmath>
#include <string>

#include "content/interface_picture.h"
#include "content/loading_drive.h"
#include "framework/startup/loading_graphics.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/reference_scaler.h"
#include "platform/ui/text.h"

namespace Kestrel::Content {

namespace {

using gridlock::Color;
using gridlock::Image;
using gridlock::RectNode;
using gridlock::SceneObject;

// The column that always shows whole, in canvas units; positions below are from its middle,
// y up.
constexpr glm::vec2 kColumn{1080.f, 1500.f};

constexpr Color kGrass = Color::hex(0x86cf5e);  // the verge's colour in the scenery picture

// Layout, canvas units.
constexpr float kSkyBottom = 30.f;
constexpr float kSceneryBottom = 4.f;
constexpr float kSceneryHeight = 240.f;  // the picture is 1024 x 256
constexpr float kRoadTop = -20.f;
constexpr float kRoadHeight = 320.f;  // the picture is 512 x 256
constexpr glm::vec2 kTitleAt{0.f, 505.f};
constexpr glm::vec2 kTitleSize{880.f, 440.f};
constexpr float kPlateY = -565.f;

// The plate, the bar and the text stay readable over the game while the screen fades: the
// plate's alpha is the background's square root (0.7 when the text is at 0.5).
constexpr float kPlateFadeLag = 0.5f;

// The car's picture (512 x 256 pixels, standing on pixel row 236, wheels at pixel columns 128
// and 384, row 190, their tyres 46 pixels round) shown at this many canvas units a pixel.
constexpr float kCarScale = 1.1f;
constexpr float kCarGround = -282.f;  // in the road's near lane
constexpr glm::vec2 kCarPixels{512.f, 256.f};
constexpr float kCarStandsOn = 236.f;
constexpr float kWheelColumns[] = {128.f, 384.f};
constexpr float kWheelRow = 190.f;
constexpr float kTyrePixels = 46.f;
constexpr float kWheelPictureTyre = 60.f;  // of the 128-pixel wheel picture's 64-pixel half
constexpr glm::vec2 kExhaustPixel{22.f, 206.f};

// Keeps a decoration's alpha in step with the loading screen's background, so the whole
// picture fades out with it. Its alpha follows the background's raised to `lag`: above 0 and
// below 1 it stays longer, and is gone at the same moment.
class FadeWithBackground final : public gridlock::Component {
  public:
    explicit FadeWithBackground(Image& background, float lag = 1.f)
        : background_(&background), lag_(lag) {}

  protected:
    void onCreated() override {
        if (auto* g = getComponent<gridlock::Graphic>()) baseAlpha_ = g->alpha();
    }
    void onLateFrame() override {
        const Image* background = background_.get();
        auto* g = getComponent<gridlock::Graphic>();
        if (background && g) g->setAlpha(baseAlpha_ * std::pow(background->alpha(), lag_));
    }

  private:
    gridlock::Ref<Image> background_;
    float lag_;
    float baseAlpha_ = 1.f;
};

// A node at an offset from the middle of its parent.
RectNode* place(SceneObject& o, glm::vec2 offset, glm::vec2 size) {
    auto* node = o.addComponent<RectNode>();
    node->setSizeDelta(size);
    node->setAnchoredPosition(offset);
    return node;
}

// A node across the whole width of its parent, between two heights: each either an offset
// from the parent's middle or, when `toEdge`, the parent's bottom or top edge.
RectNode* band(SceneObject& o, float bottom, bool bottomToEdge, float top, bool topToEdge) {
    auto* node = o.addComponent<RectNode>();
    node->setAnchors({0.f, bottomToEdge ? 0.f : 0.5f}, {1.f, topToEdge ? 1.f : 0.5f});
    const float low = bottomToEdge ? 0.f : bottom;
    const float high = topToEdge ? 0.f : top;
    node->setSizeDelta({0.f, high - low});
    node->setAnchoredPosition({0.f, (low + high) * 0.5f});
    return node;
}

class Builder {
  public:
    explicit Builder(Image& background) : background_(background) {}

    // A picture that fades with the background (after `lag`; 0: it sets its own alpha); the
    // node is placed by the caller.
    Image* picture(const std::string& name, gridlock::Transform& parent, const std::string& file,
                   float lag = 1.f) {
        SceneObject* o = SceneObject::create(name, &parent);
        auto* image = o->addComponent<Image>();
        image->setTexture(InterfacePicture(file));
        image->setRaycastTarget(false);
        if (lag > 0.f) o->addComponent<FadeWithBackground>(background_, lag);
        return image;
    }
    Image* placed(const std::string& name, gridlock::Transform& parent, const std::string& file,
                  glm::vec2 offset, glm::vec2 size, float lag = 1.f) {
        Image* image = picture(name, parent, file, lag);
        place(image->object(), offset, size);
        return image;
    }

  private:
    Image& background_;
};

// The car stands at its root node's middle; the parts are placed from the picture's pixels.
void buildCar(Builder& b, SceneObject& world, LoadingDrive& drive) {
    SceneObject* car = SceneObject::create("Car", &world.transform());
    drive.car = place(*car, {0.f, kCarGround}, {0.f, 0.f});
    const auto fromPixel = [](glm::vec2 px) {
        return glm::vec2(px.x - kCarPixels.x * 0.5f, kCarStandsOn - px.y) * kCarScale;
    };
    gridlock::Transform& t = car->transform();

    for (int i = 0; i < 3; ++i) {
        // The drive sets the puffs' alpha, the background's included.
        Image* puff = b.picture("Exhaust Puff " + std::to_string(i), t, "loading_puff.png", 0.f);
        place(puff->object(), fromPixel(kExhaustPixel), {0.f, 0.f});
        drive.puffs.push_back(puff);
    }
    drive.exhaust = fromPixel(kExhaustPixel);
    b.placed("Car Shadow", t, "round_shadow.png", {0.f, 4.f}, {600.f, 64.f});
    drive.body = &b.placed("Car Body", t, "loading_car.png",
                           fromPixel(kCarPixels * glm::vec2(0.5f)), kCarPixels * kCarScale)
                      ->node();
    const float wheelSize = 128.f * kTyrePixels / kWheelPictureTyre * kCarScale;
    for (int i = 0; i < 2; ++i) {
        Image* wheel =
            b.placed(i == 0 ? "Car Wheel Back" : "Car Wheel Front", t, "loading_wheel.png",
                     fromPixel({kWheelColumns[i], kWheelRow}), glm::vec2(wheelSize));
        drive.wheels.push_back(&wheel->node());
    }
    drive.wheelRadius = kTyrePixels * kCarScale;
}

}  // namespace

SceneObject* BuildLoadingScreen(int sortOrder) {
    SceneObject* screen = SceneObject::create("Loading Screen");
    screen->addComponent<RectNode>();
    auto* scaler = screen->addComponent<gridlock::ReferenceScaler>();
    scaler->setReferenceResolution(kColumn);
    scaler->setFitInside(true);
    screen->addComponent<gridlock::Canvas>(gridlock::CanvasMode::ScreenSpace)
        ->setSortOrder(sortOrder);

    // The background is the grass; it keeps taps from the game until the screen fades.
    SceneObject* world = SceneObject::create("Background", &screen->transform());
    world->addComponent<RectNode>()->stretchToParent();
    auto* background = world->addComponent<Image>(kGrass);
    Builder b(*background);
    gridlock::Transform& w = world->transform();

    // The drive is created when the build is over: where the parts are then is where they
    // rest.
    auto* drive = screen->addComponent<LoadingDrive>();
    drive->background = background;

    Image* sky = b.picture("Sky", w, "loading_sky.png");
    band(sky->object(), kSkyBottom, false, 0.f, true);
    const struct {
        glm::vec2 at;
        float width;
    } clouds[] = {{{-330.f, 650.f}, 300.f}, {{300.f, 330.f}, 240.f}, {{640.f, 600.f}, 280.f}};
    for (const auto& cloud : clouds) {
        Image* image =
            b.placed("Cloud", w, "loading_cloud.png", cloud.at, {cloud.width, cloud.width * 0.5f});
        drive->clouds.push_back(&image->node());
    }

    Image* scenery = b.picture("Scenery", w, "loading_scenery.png");
    band(scenery->object(), kSceneryBottom, false, kSceneryBottom + kSceneryHeight, false);
    drive->strips.push_back({scenery, kSceneryHeight * 4.f, 0.35f});
    Image* road = b.picture("Road", w, "loading_road.png");
    band(road->object(), kRoadTop - kRoadHeight, false, kRoadTop, false);
    drive->strips.push_back({road, kRoadHeight * 2.f, 1.f});
    buildCar(b, *world, *drive);

    b.placed("Title", w, "title_large.png", kTitleAt, kTitleSize);

    // The progress plate: the bar, and the text on it (the text fades on its own).
    b.placed("Progress Plate", w, "progress_plate.png", {0.f, kPlateY}, {880.f, 240.f},
             kPlateFadeLag);
    b.placed("Progress Track", w, "progress_track.png", {0.f, kPlateY + 45.f}, {720.f, 67.5f},
             kPlateFadeLag);
    Image* fill = b.placed("Progress Fill", w, "progress_fill.png", {0.f, kPlateY + 45.f},
                           {720.f, 67.5f}, kPlateFadeLag);
    fill->setFillMethod(gridlock::FillMethod::Horizontal);
    fill->setFillAmount(0.f);

    SceneObject* textObject = SceneObject::create("Loading Text", &screen->transform());
    place(*textObject, {0.f, kPlateY - 47.f}, {820.f, 100.f});
    auto* text = textObject->addComponent<gridlock::Text>(LoadingGraphics::kLoadingText, 64.f);
    text->setColor(Color::white());
    text->setWrap(false);
    text->setRaycastTarget(false);

    auto* graphics = screen->addComponent<LoadingGraphics>();
    graphics->loadingText = text;
    graphics->backgroundImage = background;
    graphics->progressImage = fill;
    return screen;
}

}  // namespace Kestrel::Content
