#pragma once
// The base of every screen. A page is a component on an object with its own canvas (a canvas
// nested under the main interface layer, or a root of its own); the registry switches that
// canvas's drawing and pointer input around the page's own animations.
//
// Declaring a page: derive, set up once in Initialise, and report the end of each animation
// to the registry.
//
//     class UIShop final : public UIPage {
//       public:
//         void Initialise() override { /* find widgets, bind buttons */ }
//         void PlayShowAnimation() override {
//             TweenExtensions::DOFade(*group, 1.f, 0.3f)
//                 ->OnComplete([this] { UIController::OnPageOpened(this); });
//         }
//         void PlayHideAnimation() override {
//             TweenExtensions::DOFade(*group, 0.f, 0.3f)
//                 ->OnComplete([this] { UIController::OnPageClosed(this); });
//         }
//     };
//
// Registering it: give the page's object a RectNode and a Canvas, add the page, and list it
// in the registry's `pages` (initialisation order) before the registry is initialised. One
// page per class.
//
//     SceneObject* o = SceneObject::create("Shop", &mainCanvas->transform());
//     o->addComponent<RectNode>()->stretchToParent();
//     o->addComponent<Canvas>();
//     uiController->pages.push_back(o->addComponent<UIShop>());
//     ...
//     uiController->SetGamePageClass<UIGame>();
//     uiController->Initialise();
//     uiController->InitialisePages();   // every page hidden
//     UIController::ShowPage<UIShop>();

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/canvas.h"

namespace Kestrel {

class UIPage : public gridlock::Component {
  public:
    // Shown or opening (a closing page stays displayed until it reports that it closed).
    bool IsPageDisplayed() const { return isPageDisplayed; }
    void SetIsPageDisplayed(bool value) { isPageDisplayed = value; }
    gridlock::Canvas* Canvas() const { return canvas.get(); }
    // The engine's canvases carry their own pointer-input switch: the receiver of the page's
    // touch input is its canvas.
    gridlock::Canvas* GraphicRaycaster() const { return graphicRaycaster.get(); }

    // Sets the page up, once.
    virtual void Initialise() = 0;
    // Starts the opening animation; at its end the page calls UIController::OnPageOpened.
    virtual void PlayShowAnimation() = 0;
    // Starts the closing animation; at its end the page calls UIController::OnPageClosed.
    virtual void PlayHideAnimation() = 0;
    // Not displayed, canvas off.
    virtual void Unload();

    // Finds the page's own canvas and input receiver (on the page's object).
    void CacheComponents();
    // Displayed, canvas on.
    void EnableCanvas();
    // Not displayed, canvas off, then the HUD's touch input back on.
    void DisableCanvas();

  protected:
    bool isPageDisplayed = false;
    gridlock::Ref<gridlock::Canvas> canvas;
    gridlock::Ref<gridlock::Canvas> graphicRaycaster;
};

}  // namespace Kestrel
