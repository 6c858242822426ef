/*
 * Builds the main canvas with its page controller and, under it, the HUD page: level plate, side
 * buttons, level navigation, settings column and black fade. The visible parts are made first,
 * then the page component is added and given pointers to those it works with, and only then are
 * the clicks connected to its methods. Last, the page is registered with the controller, which
 * goes back to the caller to be wired into the game.
 */
#include "content/hud_page.h"

#include "content/interface_node.h"
#include "content/interface_picture.h"
#include "content/settings_column.h"
#include "game/ui_game.h"
#include "platform/core/scene_object.h"
#include "platform/io/settings.h"
#include "platform/ui/ui.h"

namespace Kestrel::Content {

using gridlock::Color;
using gridlock::SceneObject;

namespace {

constexpr int kFadeSortOrder = 100;  // the black fade covers every page
constexpr float kSideButton = 170.f;
// The three navigation buttons stand 200 units apart, which leaves gaps of 60 between them; a side
// of 200 or more would make them touch or overlap.
constexpr float kNavigationButton = 140.f;

// Returns a button that does nothing yet, since the page that handles its click does not exist at
// this point; Connect adds the action later.
gridlock::Button* PictureButton(const std::string& name, gridlock::Transform& parent,
                                glm::vec2 anchor, glm::vec2 pivot, float side, glm::vec2 position,
                                const std::string& file) {
    gridlock::RectNode* node = Node(name, parent, anchor, pivot, {side, side}, position);
    node->object().addComponent<gridlock::Image>()->setTexture(InterfacePicture(file));
    return node->object().addComponent<gridlock::Button>();
}

// The handler holds a Ref and tests it at each click, so a click that comes when the page is gone
// does nothing. A plain pointer captured here could be left dangling.
void Connect(gridlock::Button& button, UIGame& page, void (UIGame::*operation)()) {
    gridlock::Ref<UIGame> self(&page);
    button.onClick().add([self, operation] {
        if (self) (self.get()->*operation)();
    });
}

}  // namespace

UIController* BuildInterface(const SettingsPanelAsset& settingsPanel) {
    gridlock::Canvas* main = gridlock::Canvas::create("UI", gridlock::CanvasMode::ScreenSpace);
    auto* controller = main->object().addComponent<UIController>();

    SceneObject* pageObject = SceneObject::create("Game Page", &main->transform());
    pageObject->addComponent<gridlock::RectNode>()->stretchToParent();
    pageObject->addComponent<gridlock::Canvas>();
    gridlock::Transform& page = pageObject->transform();

    // Level number on a yellow plate at the top.
    gridlock::RectNode* plate =
        Node("Level Plate", page, {0.5f, 1.f}, {0.5f, 1.f}, {560.f, 200.f}, {0.f, -110.f});
    plate->object().addComponent<gridlock::Image>()->setTexture(
        InterfacePicture("button_yellow.png"));
    // Neither the plate nor its text is a raycast target, so a touch on them goes through to what
    // lies beneath, such as the board's touch surface.
    plate->object().getComponent<gridlock::Image>()->setRaycastTarget(false);
    SceneObject* label = SceneObject::create("Level Text", &plate->transform());
    auto* labelNode = label->addComponent<gridlock::RectNode>();
    labelNode->stretchToParent();
    labelNode->setAnchoredPosition({0.f, 10.f});
    auto* levelText = label->addComponent<gridlock::Text>("LEVEL 1", 84.f);
    levelText->setColor(Color::hex(0x5a3a0a));
    levelText->setRaycastTarget(false);

    // The side buttons start hidden beyond the screen's edges; they slide in during play.
    gridlock::Button* replay = PictureButton("Replay Button", page, {1.f, 0.5f}, {1.f, 0.5f},
                                             kSideButton, {200.f, 470.f}, "icon_replay.png");
    // Anchor and pivot are both on the left edge, so an offset of -200 puts the 170 wide button
    // between 200 and 30 units outside the screen. The replay button mirrors this on the right. A
    // side above 200 would leave a strip in view.
    gridlock::Button* skip = PictureButton("Skip Button", page, {0.f, 0.5f}, {0.f, 0.5f},
                                           kSideButton, {-200.f, 470.f}, "icon_skip.png");
    gridlock::Button* shop = PictureButton("Shop Button", page, {1.f, 1.f}, {1.f, 1.f}, 150.f,
                                           {-40.f, -130.f}, "icon_shop.png");
    gridlock::Button* first =
        PictureButton("First Level Button", page, {0.5f, 0.f}, {0.5f, 0.f}, kNavigationButton,
                      {-200.f, 60.f}, "icon_first_level.png");
    gridlock::Button* previous =
        PictureButton("Previous Level Button", page, {0.5f, 0.f}, {0.5f, 0.f}, kNavigationButton,
                      {0.f, 60.f}, "icon_previous_level.png");
    gridlock::Button* next = PictureButton("Next Level Button", page, {0.5f, 0.f}, {0.5f, 0.f},
                                           kNavigationButton, {200.f, 60.f}, "icon_next_level.png");

    BuildSettingsColumn(page, settingsPanel);

    // Black over everything, drawn only while a fade runs.
    SceneObject* fade = SceneObject::create("Black Fade", &page);
    fade->addComponent<gridlock::RectNode>()->stretchToParent();
    auto* fadeCanvas = fade->addComponent<gridlock::Canvas>();
    fadeCanvas->setSortOrder(kFadeSortOrder);
    // At rest the fade has alpha 0 and its canvas is disabled, so a fade has to switch the canvas
    // on as well as raise the alpha. With its raycast target off, it stops no touches even when
    // fully black.
    auto* black = fade->addComponent<gridlock::Image>(Color(0.f, 0.f, 0.f, 0.f));
    black->setRaycastTarget(false);
    fadeCanvas->setEnabled(false);

    auto* hud = pageObject->addComponent<UIGame>();
    hud->levelText = levelText;
    // Only the replay and skip buttons are handed to the page as fields; the shop and navigation
    // buttons reach it through their clicks alone.
    hud->replayButton = replay;
    hud->skipButton = skip;
    hud->blackFadePanel = black;
    hud->blackFadeCanvas = fadeCanvas;
    Connect(*replay, *hud, &UIGame::ReplayButton);
    Connect(*skip, *hud, &UIGame::SkipButton);
    Connect(*shop, *hud, &UIGame::ShopButton);
    Connect(*first, *hud, &UIGame::FirstLevelButton);
    Connect(*previous, *hud, &UIGame::PreviousLevel);
    Connect(*next, *hud, &UIGame::NextLevelButton);
    // Players do not skip levels by a button: the navigation is for testing levels.
    const bool navigation = gridlock::Settings::getBool(UIGame::LEVEL_NAVIGATION_SETTING);
    // The buttons are created and connected whatever the setting says, and only their active state
    // differs. The setting is read once per build, so a later change has no effect here until the
    // interface is built again.
    for (gridlock::Button* b : {first, previous, next})
        b->object().setActive(navigation);
    // The page joins the list before its class is named as the game page, so it can already be
    // found there.
    controller->pages.push_back(hud);
    controller->SetGamePageClass<UIGame>();
    return controller;
}

}  // namespace Kestrel::Content
