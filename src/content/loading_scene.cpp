#include "content/loading_scene.h"

#include <string>

#include "framework/startup/floating_message.h"
#include "framework/startup/initialiser.h"
#include "framework/startup/loading_graphics.h"
#include "framework/startup/module_list_loader.h"
#include "platform/core/asset_folder.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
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
using gridlock::Text;

// The palette of the loading screen: the game's sky, asphalt and car colours.
constexpr Color kSky = Color::hex(0x8fd3f4);
constexpr Color kSkyHigh = Color::hex(0xb9e6fa);
constexpr Color kGrass = Color::hex(0x7cc46a);
constexpr Color kAsphalt = Color::hex(0x3d4451);
constexpr Color kPaint = Color::hex(0xf4f1e8);
constexpr Color kCarBody = Color::hex(0xe8453c);
constexpr Color kCarRoof = Color::hex(0xff6f61);
constexpr Color kGlass = Color::hex(0xcdeefc);
constexpr Color kTyre = Color::hex(0x1f2430);
constexpr Color kHeadlight = Color::hex(0xffd23f);
constexpr Color kInk = Color::hex(0x1d3557);

constexpr int kLoadingScreenOrder = 100;  // above every page of the game
constexpr int kFloatingMessageOrder = 200;
constexpr int kSystemCanvasOrder = 300;

// Keeps a decoration's alpha in step with the loading screen's background, so the whole
// picture fades out with it.
class FadeWithBackground final : public gridlock::Component {
  public:
    explicit FadeWithBackground(Image& background) : background_(&background) {}

  protected:
    void onCreated() override {
        if (auto* g = getComponent<gridlock::Graphic>()) baseAlpha_ = g->alpha();
    }
    void onLateFrame() override {
        const Image* background = background_.get();
        auto* g = getComponent<gridlock::Graphic>();
        if (background && g) g->setAlpha(baseAlpha_ * background->alpha());
    }

  private:
    gridlock::Ref<Image> background_;
    float baseAlpha_ = 1.f;
};

SceneObject* screenCanvas(const std::string& name, int sortOrder, gridlock::Transform* parent) {
    SceneObject* o = SceneObject::create(name, parent);
    o->addComponent<RectNode>();
    o->addComponent<gridlock::ReferenceScaler>();
    o->addComponent<gridlock::Canvas>(gridlock::CanvasMode::ScreenSpace)->setSortOrder(sortOrder);
    return o;
}

// A node anchored at a point of its parent (fractions), with its centre at offset from it.
RectNode* place(SceneObject& o, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    auto* node = o.addComponent<RectNode>();
    node->setAnchors(anchor, anchor);
    node->setSizeDelta(size);
    node->setAnchoredPosition(offset);
    return node;
}

void stretch(SceneObject& o) {
    o.addComponent<RectNode>()->stretchToParent();
}

Image* decoration(const std::string& name, SceneObject& parent, glm::vec2 anchor, glm::vec2 offset,
                  glm::vec2 size, Color color, Image& background) {
    SceneObject* o = SceneObject::create(name, &parent.transform());
    place(*o, anchor, offset, size);
    auto* image = o->addComponent<Image>(color);
    image->setRaycastTarget(false);
    o->addComponent<FadeWithBackground>(background);
    return image;
}

Text* label(const std::string& name, SceneObject& parent, const std::string& text, float size,
            Color color, glm::vec2 anchor, glm::vec2 offset, glm::vec2 box) {
    SceneObject* o = SceneObject::create(name, &parent.transform());
    place(*o, anchor, offset, box);
    auto* t = o->addComponent<Text>(text, size);
    t->setColor(color);
    t->setWrap(false);
    return t;
}

// A small car seen from the side, facing right, its wheels on the road's lower lane.
void drawCar(SceneObject& parent, Image& background) {
    const glm::vec2 at(0.5f, 0.5f);
    decoration("Car Roof", parent, at, {-10.f, -70.f}, {190.f, 90.f}, kCarRoof, background);
    decoration("Car Window Back", parent, at, {-55.f, -70.f}, {70.f, 55.f}, kGlass, background);
    decoration("Car Window Front", parent, at, {30.f, -70.f}, {70.f, 55.f}, kGlass, background);
    decoration("Car Body", parent, at, {0.f, -150.f}, {340.f, 100.f}, kCarBody, background);
    decoration("Car Headlight", parent, at, {160.f, -140.f}, {20.f, 30.f}, kHeadlight, background);
    decoration("Car Wheel Back", parent, at, {-100.f, -205.f}, {70.f, 70.f}, kTyre, background);
    decoration("Car Wheel Front", parent, at, {100.f, -205.f}, {70.f, 70.f}, kTyre, background);
}

void buildLoadingScreen() {
    SceneObject* screen = screenCanvas("Loading Screen", kLoadingScreenOrder, nullptr);

    SceneObject* backgroundObject = SceneObject::create("Background", &screen->transform());
    stretch(*backgroundObject);
    auto* background = backgroundObject->addComponent<Image>(kSky);

    // Sky, then the verge and the road across the middle, lane paint, the car on it.
    decoration("Upper Sky", *backgroundObject, {0.5f, 1.f}, {0.f, -330.f}, {1400.f, 660.f},
               kSkyHigh, *background);
    decoration("Verge", *backgroundObject, {0.5f, 0.f}, {0.f, 380.f}, {1400.f, 760.f}, kGrass,
               *background);
    decoration("Road", *backgroundObject, {0.5f, 0.5f}, {0.f, -240.f}, {1400.f, 360.f}, kAsphalt,
               *background);
    decoration("Road Edge Far", *backgroundObject, {0.5f, 0.5f}, {0.f, -72.f}, {1400.f, 12.f},
               kPaint, *background);
    decoration("Road Edge Near", *backgroundObject, {0.5f, 0.5f}, {0.f, -408.f}, {1400.f, 12.f},
               kPaint, *background);
    for (int i = 0; i < 7; ++i)
        decoration("Lane Mark " + std::to_string(i), *backgroundObject, {0.5f, 0.5f},
                   {-540.f + 180.f * static_cast<float>(i), -240.f}, {100.f, 14.f}, kPaint,
                   *background);
    drawCar(*backgroundObject, *background);

    // The name, with a soft drop shadow.
    Text* shadow = label("Title Shadow", *backgroundObject, "Gridlock", 190.f,
                         kInk.withAlpha(0.25f), {0.5f, 0.5f}, {8.f, 452.f}, {1000.f, 260.f});
    shadow->object().addComponent<FadeWithBackground>(*background);
    Text* title = label("Title", *backgroundObject, "Gridlock", 190.f, Color::white(), {0.5f, 0.5f},
                        {0.f, 460.f}, {1000.f, 260.f});
    title->object().addComponent<FadeWithBackground>(*background);
    Text* tagline = label("Tagline", *backgroundObject, "Clear the jam, one car at a time", 54.f,
                          kInk, {0.5f, 0.5f}, {0.f, 300.f}, {1000.f, 90.f});
    tagline->object().addComponent<FadeWithBackground>(*background);

    Text* loading = label("Loading Text", *screen, LoadingGraphics::kLoadingText, 72.f, kInk,
                          {0.5f, 0.f}, {0.f, 200.f}, {900.f, 120.f});

    auto* graphics = screen->addComponent<LoadingGraphics>();
    graphics->loadingText = loading;
    graphics->backgroundImage = background;
}

std::shared_ptr<const gridlock::Template> floatingMessageCanvas() {
    static const auto canvas = std::make_shared<const gridlock::Template>(
        "Floating Message Canvas", [](SceneObject& root) {
            root.addComponent<RectNode>();
            root.addComponent<gridlock::ReferenceScaler>();
            root.addComponent<gridlock::Canvas>(gridlock::CanvasMode::ScreenSpace)
                ->setSortOrder(kFloatingMessageOrder);
            SceneObject* window = SceneObject::create("Window", &root.transform());
            place(*window, {0.5f, 0.f}, {0.f, 320.f}, {920.f, 200.f});
            window->addComponent<Image>(kInk.withAlpha(0.92f));
            SceneObject* message = SceneObject::create("Message", &window->transform());
            stretch(*message);
            auto* text = message->addComponent<Text>("", 56.f);
            text->setColor(Color::white());
            text->setRaycastTarget(true);  // a tap on the text hides the window
            auto* floating = root.addComponent<FloatingMessage>();
            floating->window = window;
            floating->messageText = text;
        });
    return canvas;
}

}  // namespace

std::shared_ptr<const gridlock::Template> FindStartupTemplate(std::string_view name) {
    if (name == "Floating Message Canvas") return floatingMessageCanvas();
    return nullptr;
}

gridlock::Result<std::shared_ptr<ProjectInitSettings>> LoadStartupModules(
    const std::filesystem::path& file) {
    ModuleListContext context;
    context.assetFolder = gridlock::AssetFolder::root();
    context.findTemplate = FindStartupTemplate;
    return LoadProjectInitSettings(
        file.empty() ? gridlock::AssetFolder::root() / "startup" / "modules.json" : file, context);
}

gridlock::SceneRecipe LoadingSceneRecipe(std::shared_ptr<ProjectInitSettings> modules) {
    gridlock::SceneRecipe recipe;
    recipe.name = "Loading";
    recipe.build = [modules](gridlock::Scene&) {
        SceneObject* startup = SceneObject::create("Initialiser");
        SceneObject* system =
            screenCanvas("System Canvas", kSystemCanvasOrder, &startup->transform());
        auto* initialiser = startup->addComponent<Initialiser>();
        initialiser->initSettings = modules;
        initialiser->systemCanvas = system->getComponent<gridlock::Canvas>();
        buildLoadingScreen();
        gridlock::Log::info("[Content]: Loading scene built");
    };
    return recipe;
}

}  // namespace Kestrel::Content
