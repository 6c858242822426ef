/*
 * Builds the start and win panels as trees of scene objects and hands back the panel component of
 * each. Both builders take the same path: a canvas is laid on the board, the panel component goes
 * on the canvas's own object, and the pictures and labels are hung below it with their pointers
 * stored in the panel's fields. The helpers hold the shared choices of anchoring and touch
 * handling, so a change there reaches both panels. Each tree is returned with its canvas object
 * inactive, so it stays hidden until other code activates it.
 */
#include "content/panels.h"

#include "content/interface_picture.h"
#include "game/physics_layers.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"

namespace Kestrel::Content {

using gridlock::Color;
using gridlock::SceneObject;

namespace {

constexpr float kBoardLift = 0.05f;  // above the board, under the cars' roofs
// Anchors are fractions of the parent's size, so (0.5, 1) is the middle of its top edge.
const glm::vec2 kTop{0.5f, 1.f}, kMiddle{0.5f, 0.5f}, kBottom{0.5f, 0.f};

gridlock::Canvas* BoardCanvas(const std::string& name) {
    gridlock::Canvas* canvas = gridlock::Canvas::create(name, gridlock::CanvasMode::WorldSpace);
    canvas->transform().setPosition({0.f, kBoardLift, 0.f});
    canvas->transform().setEulerAngles({90.f, 0.f, 0.f});
    canvas->transform().setLocalScale(glm::vec3(0.01f));
    // With the pivot in the lower-left corner, a later change of size grows the canvas right and
    // up and leaves that corner in place.
    canvas->node().setPivot({0.f, 0.f});
    return canvas;
}

gridlock::RectNode* Part(const std::string& name, gridlock::Transform& parent, glm::vec2 anchor) {
    SceneObject* object = SceneObject::create(name, &parent);
    auto* node = object->addComponent<gridlock::RectNode>();
    // Both anchors get the same point, so a part keeps its own size and only follows that point
    // when its parent is resized.
    node->setAnchors(anchor, anchor);
    return node;
}

gridlock::Image* Picture(const std::string& name, gridlock::Transform& parent, glm::vec2 anchor,
                         const std::string& file) {
    auto* image = Part(name, parent, anchor)->object().addComponent<gridlock::Image>();
    image->setTexture(InterfacePicture(file));
    // A picture is decoration and must not catch presses meant for what it lies on, such as the
    // icon on the reward button.
    image->setRaycastTarget(false);
    return image;
}

gridlock::Text* Label(const std::string& name, gridlock::Transform& parent, glm::vec2 anchor,
                      const std::string& text, Color color) {
    auto* label = Part(name, parent, anchor)->object().addComponent<gridlock::Text>(text);
    label->setColor(color);
    label->setRaycastTarget(false);
    return label;
}

}  // namespace

EnvironmentStartPanel* BuildStartPanel() {
    gridlock::Canvas* canvas = BoardCanvas("Start Canvas");
    auto* panel = canvas->object().addComponent<EnvironmentStartPanel>();
    panel->startCanvas = canvas;
    panel->startCanvasRect = &canvas->node();
    panel->startCanvasGroup = canvas->object().addComponent<gridlock::TransparencyGroup>();
    panel->titleImage = Picture("Title", canvas->transform(), {0.5f, 0.62f}, "title.png");
    panel->tapToPlayText = Label("Tap To Play", canvas->transform(), {0.5f, 0.3f}, kTapToPlayText,
                                 Color::hex(0xffffff));
    canvas->object().setActive(false);
    return panel;
}

EnvironmentWinPanel* BuildWinPanel() {
    gridlock::Canvas* canvas = BoardCanvas("Win Canvas");
    auto* panel = canvas->object().addComponent<EnvironmentWinPanel>();
    panel->winCanvas = canvas;
    panel->winCanvasRect = &canvas->node();
    panel->winCanvasGroup = canvas->object().addComponent<gridlock::TransparencyGroup>();
    // The win panel starts fully transparent, so activating its canvas is not enough to see it:
    // the alpha must be raised too.
    panel->winCanvasGroup->setAlpha(0.f);
    gridlock::Transform& root = canvas->transform();

    panel->perfectText = Label("Perfect Text", root, kTop, kPerfectText, Color::hex(0xffd23f));
    panel->coinImage = Picture("Coin Image", root, kTop, "coin.png");
    panel->coinsText = Label("Coins Text", root, kTop, "", Color::hex(0xffffff));

    // The triple-reward button stands on its lower edge; its 3D box, which the touch handler
    // presses with a ray, covers the picture.
    gridlock::RectNode* buttonNode = Part("Get X3 Button", root, kBottom);
    buttonNode->setPivot({0.5f, 0.f});
    SceneObject& button = buttonNode->object();
    button.addComponent<gridlock::Image>()->setTexture(InterfacePicture("button_green.png"));
    panel->getX3Button = button.addComponent<gridlock::Button>();
    button.setLayer(PhysicsLayers::WORLD_SPACE_BUTTONS);
    button.setTag(PhysicsLayers::WORLD_SPACE_BUTTON_TAG);
    panel->buttonCollider =
        button.addComponent<gridlock::BoxCollider>(glm::vec3(500.f, 200.f, 1.f));
    // The icon and its label are children of the button, not of the canvas, so they move and scale
    // with it.
    panel->videoImage = Picture("Video Image", button.transform(), kMiddle, "icon_video.png");
    panel->getX3ButtonText =
        Label("Get X3 Text", button.transform(), kMiddle, kGetX3Text, Color::hex(0xffffff));

    panel->noThanksText =
        Label("No Thanks Text", root, kBottom, kNoThanksText, Color(1.f, 1.f, 1.f, 0.85f));
    canvas->object().setActive(false);
    return panel;
}

}  // namespace Kestrel::Content
