/*
 * Makes the loading scene and what it starts from: the module list read from the asset folder, the
 * templates that list may name, and a recipe that puts the initialiser, its system canvas and the
 * loading screen in place. The modules are loaded first and passed into the recipe, so a bad list
 * fails before a scene is built. Templates are looked up by name through a function handed to the
 * list loader.
 */
#include "content/loading_scene.h"

#include <string>

#include "content/loading_screen.h"
#include "framework/startup/floating_message.h"
#include "framework/startup/initialiser.h"
#include "framework/startup/module_list_loader.h"
#include "platform/core/asset_folder.h"
#include "platform/core/color.h"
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

constexpr Color kInk = Color::hex(0x1d3557);

constexpr int kLoadingScreenOrder = 100;  // above every page of the game
// The orders are stepped so that a message shows over the loading screen at 100, and the system
// canvas at 300 lies above both.
constexpr int kFloatingMessageOrder = 200;
constexpr int kSystemCanvasOrder = 300;

// The floating message adds the same three components by hand, because its root is given to it and
// not created here. A change to one set is likely needed in the other.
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
    // With both anchors on one point the parent's size adds nothing, so the size delta is the
    // node's full size.
    node->setAnchors(anchor, anchor);
    node->setSizeDelta(size);
    node->setAnchoredPosition(offset);
    return node;
}

void stretch(SceneObject& o) {
    o.addComponent<RectNode>()->stretchToParent();
}

std::shared_ptr<const gridlock::Template> floatingMessageCanvas() {
    // The template is made on the first call and shared by later ones. Its builder captures
    // nothing and works on the root it is given, so each run makes a window and text of its own.
    static const auto canvas = std::make_shared<const gridlock::Template>(
        "Floating Message Canvas", [](SceneObject& root) {
            root.addComponent<RectNode>();
            root.addComponent<gridlock::ReferenceScaler>();
            root.addComponent<gridlock::Canvas>(gridlock::CanvasMode::ScreenSpace)
                ->setSortOrder(kFloatingMessageOrder);
            SceneObject* window = SceneObject::create("Window", &root.transform());
            // Anchored to the middle of the bottom edge with its centre 320 units up, the 200 high
            // window covers the band from 220 to 420.
            place(*window, {0.5f, 0.f}, {0.f, 320.f}, {920.f, 200.f});
            window->addComponent<Image>(kInk.withAlpha(0.92f));
            SceneObject* message = SceneObject::create("Message", &window->transform());
            stretch(*message);
            auto* text = message->addComponent<gridlock::Text>("", 56.f);
            text->setColor(Color::white());
            text->setRaycastTarget(true);  // a tap on the text hides the window
            // The component sits on the root and not on the window, so hiding the window does not
            // switch off the component that has to show it again.
            auto* floating = root.addComponent<FloatingMessage>();
            floating->window = window;
            floating->messageText = text;
        });
    return canvas;
}

}  // namespace

// Names must match exactly, capitals and spaces included. An unknown name gives null and no
// message, so a new template needs its own line here.
std::shared_ptr<const gridlock::Template> FindStartupTemplate(std::string_view name) {
    if (name == "Floating Message Canvas") return floatingMessageCanvas();
    return nullptr;
}

gridlock::Result<std::shared_ptr<ProjectInitSettings>> LoadStartupModules(
    const std::filesystem::path& file) {
    ModuleListContext context;
    context.assetFolder = gridlock::AssetFolder::root();
    context.findTemplate = FindStartupTemplate;
    // An empty path picks the standard module list. A given path replaces only the list itself;
    // the context still carries the usual asset folder.
    return LoadProjectInitSettings(
        file.empty() ? gridlock::AssetFolder::root() / "startup" / "modules.json" : file, context);
}

gridlock::SceneRecipe LoadingSceneRecipe(std::shared_ptr<ProjectInitSettings> modules) {
    gridlock::SceneRecipe recipe;
    recipe.name = "Loading";
    recipe.build = [modules](gridlock::Scene&) {
        SceneObject* startup = SceneObject::create("Initialiser");
        // The system canvas is a child of the initialiser's object, so the two are kept or removed
        // together.
        SceneObject* system =
            screenCanvas("System Canvas", kSystemCanvasOrder, &startup->transform());
        auto* initialiser = startup->addComponent<Initialiser>();
        initialiser->initSettings = modules;
        initialiser->systemCanvas = system->getComponent<gridlock::Canvas>();
        BuildLoadingScreen(kLoadingScreenOrder);
        gridlock::Log::info("[Content]: Loading scene built");
    };
    return recipe;
}

}  // namespace Kestrel::Content
