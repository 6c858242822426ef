/*
 * Builds the ad orchestrator's object tree in code and hands the parts to AdsManager. Small
 * helpers make canvases, anchored nodes, labels and buttons; the click blocker and the offline
 * popup are put together from them and start hidden. BuildAdsManager creates the root and both
 * layers first, then adds the component and fills in its references, all inside one build scope.
 * The privacy button is not built here but looked up on the HUD page.
 */
#include "content/ads_objects.h"

#include "ads/ads_manager.h"
#include "ads/applicationnnexit.h"
#include "game/coins_rain.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"

namespace Kestrel::Content {

using gridlock::Color;
using gridlock::SceneObject;

namespace {

// Under the ads' own full-screen layers (1000 and up), over every page of the game.
constexpr int kAdsCanvasOrder = 400;
// The popup (460) lies over the click blocker (450), so its buttons are not covered when both are
// shown, and both lie over the ad canvas (400).
constexpr int kClickBlockerOrder = 450;
constexpr int kPopupOrder = 460;

const Color kCard = Color::hex(0xfdfdfd);
const Color kInk = Color::hex(0x263043);
const Color kBlue = Color::hex(0x2f6fe4);

// Creates a screen-space canvas under `parent` with its own sort order. `fitInside` is passed to
// the scaler: the blocker and the popup turn it on, the ad canvas does not.
gridlock::Canvas* LayerCanvas(const std::string& name, gridlock::Transform& parent, int order,
                              bool fitInside) {
    gridlock::Canvas* canvas =
        gridlock::Canvas::create(name, gridlock::CanvasMode::ScreenSpace, &parent);
    canvas->node().stretchToParent();
    auto* scaler = canvas->object().addComponent<gridlock::ReferenceScaler>();
    scaler->setFitInside(fitInside);
    canvas->setSortOrder(order);
    return canvas;
}

// The anchor doubles as the pivot, so `position` is the offset between the same point of parent
// and node. With anchor (0.5, 1) and position (0, -40), the node's top edge lies 40 units below
// the parent's top edge.
gridlock::RectNode* Node(const std::string& name, gridlock::Transform& parent, glm::vec2 anchor,
                         glm::vec2 size, glm::vec2 position) {
    SceneObject* object = SceneObject::create(name, &parent);
    auto* node = object->addComponent<gridlock::RectNode>();
    node->setAnchors(anchor, anchor);
    node->setPivot(anchor);
    node->setSize(size);
    node->setAnchoredPosition(position);
    return node;
}

gridlock::Text* Label(gridlock::Transform& parent, const std::string& text, float size,
                      Color colour) {
    SceneObject* object = SceneObject::create("Label", &parent);
    object->addComponent<gridlock::RectNode>()->stretchToParent();
    auto* label = object->addComponent<gridlock::Text>(text, size);
    label->setColor(colour);
    // The label fills its parent, so as a raycast target it would catch the touches meant for the
    // button beneath it.
    label->setRaycastTarget(false);
    return label;
}

// The caption is always white and 50 units in size; `colour` fills only the background.
gridlock::Button* TextButton(const std::string& name, gridlock::Transform& parent, glm::vec2 anchor,
                             glm::vec2 size, glm::vec2 position, const std::string& text,
                             Color colour) {
    gridlock::RectNode* node = Node(name, parent, anchor, size, position);
    node->object().addComponent<gridlock::Image>(colour);
    Label(node->transform(), text, 50.f, Color::white());
    return node->object().addComponent<gridlock::Button>();
}

// A full-screen veil that takes every touch while an ad is awaited.
SceneObject* BuildClickBlocker(gridlock::Transform& root) {
    gridlock::Canvas* canvas = LayerCanvas("clickBlocker", root, kClickBlockerOrder, true);
    SceneObject* veil = SceneObject::create("Veil", &canvas->transform());
    veil->addComponent<gridlock::RectNode>()->stretchToParent();
    veil->addComponent<gridlock::Image>(Color(0.f, 0.f, 0.f, 0.45f));
    Label(veil->transform(), "Loading ad...", 64.f, Color::white());
    // Hidden until it is needed. The canvas object itself is returned, so switching that one
    // object shows or hides the veil and its text together.
    canvas->object().setActive(false);
    return &canvas->object();
}

SceneObject* BuildNotInternetPopup(gridlock::Transform& root) {
    gridlock::Canvas* canvas = LayerCanvas("NotInternetPopup", root, kPopupOrder, true);
    SceneObject* popup = &canvas->object();
    SceneObject* backdrop = SceneObject::create("Backdrop", &canvas->transform());
    backdrop->addComponent<gridlock::RectNode>()->stretchToParent();
    backdrop->addComponent<gridlock::Image>(Color(0.f, 0.f, 0.f, 0.6f));

    // All sizes below are in canvas units inside this 860 by 640 card, so a change to the card's
    // height shifts the title, held to its top, against the buttons, held to its bottom.
    gridlock::RectNode* card =
        Node("Card", canvas->transform(), {0.5f, 0.5f}, {860.f, 640.f}, {0.f, 0.f});
    card->object().addComponent<gridlock::Image>(kCard);
    gridlock::RectNode* title =
        Node("Title", card->transform(), {0.5f, 1.f}, {800.f, 140.f}, {0.f, -40.f});
    Label(title->transform(), "No internet connection", 64.f, kInk);
    gridlock::RectNode* body =
        Node("Body", card->transform(), {0.5f, 0.5f}, {760.f, 160.f}, {0.f, 40.f});
    Label(body->transform(), "Connect to the internet, then try again.", 44.f, kInk);

    // The two buttons are stacked from the card's bottom edge: Quit spans 40 to 150 and this one
    // 180 to 300, which leaves a gap of 30. Changing either height means moving the other to
    // match.
    gridlock::Button* tryAgain = TextButton("Try Again", card->transform(), {0.5f, 0.f},
                                            {560.f, 120.f}, {0.f, 180.f}, kTryAgainText, kBlue);
    gridlock::Button* quit = TextButton("Quit", card->transform(), {0.5f, 0.f}, {560.f, 110.f},
                                        {0.f, 40.f}, kQuitText, Color::hex(0x8a93a6));
    auto* exit = popup->addComponent<applicationnnexit>();
    // The click handlers capture references instead of plain pointers and test them before use, so
    // a press does nothing once the object is gone.
    gridlock::Ref<SceneObject> self(popup);
    // The watch shows the popup again on its next pass when the device is still offline.
    tryAgain->onClick().add([self] {
        if (self) self->setActive(false);
    });
    gridlock::Ref<applicationnnexit> quitter(exit);
    quit->onClick().add([quitter] {
        if (quitter) quitter->exit();
    });
    // The popup is hidden last, after its children, its exit component and both click handlers are
    // in place.
    popup->setActive(false);
    return popup;
}

// Finds the button by its component type, not by its object name, and takes the first if there are
// several. The result is null when there is none, and BuildAdsManager stores that null in the
// orchestrator, so a HUD without the button does not stop the build.
gridlock::Button* FindPrivacyButton(gridlock::Transform& hudPage) {
    std::vector<SettingsAdPrivacyButton*> found;
    hudPage.object().getComponentsInChildren(found, true);
    if (found.empty()) {
        gridlock::Log::warning("[Content]: The HUD has no ad privacy button");
        return nullptr;
    }
    return found.front()->getComponent<gridlock::Button>();
}

}  // namespace

AdsManager* BuildAdsManager(gridlock::Transform& hudPage) {
    // The orchestrator starts when it is created: its references are set by then.
    gridlock::Engine::BuildScope scope;
    SceneObject* root = SceneObject::create("Ads Manager");
    LayerCanvas("AdsCanvas", root->transform(), kAdsCanvasOrder, false);
    SceneObject* blocker = BuildClickBlocker(root->transform());
    SceneObject* popup = BuildNotInternetPopup(root->transform());
    gridlock::Button* privacy = FindPrivacyButton(hudPage);

    auto* ads = root->addComponent<AdsManager>();
    ads->clickBlocker = blocker;
    ads->NotInternetPopup = popup;
    ads->_privacyButton = privacy;
    // The callback captures nothing, so it stays valid however long the orchestrator keeps it. It
    // passes the coin count and the raise on unchanged.
    ads->bonusShower = [](int coins, int rewardRaise) {
        CoinsRain::RainBonusCoins(coins, rewardRaise);
    };
    return ads;
}

}  // namespace Kestrel::Content
