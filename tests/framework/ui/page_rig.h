#pragma once
// A main interface layer with a registry and two pages on nested canvases: a HUD and a shop.
// The pages only count what the registry asks of them; tests end their animations by
// reporting to the registry, as a page does when its tween completes.

#include <string>
#include <vector>

#include "framework/ui/ui_controller.h"
#include "framework/ui/ui_page.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_node.h"
#include "testkit/harness.h"

namespace Kestrel::uitest {

class CountingPage : public UIPage {
  public:
    void Initialise() override {
        ++initialised;
        if (journal) journal->push_back(object().name() + " initialised");
    }
    void PlayShowAnimation() override { ++shows; }
    void PlayHideAnimation() override { ++hides; }

    int initialised = 0, shows = 0, hides = 0;
    std::vector<std::string>* journal = nullptr;
};
class HudPage final : public CountingPage {};
class ShopPage final : public CountingPage {};
class UnlistedPage final : public CountingPage {};

template <class T>
T* makePage(const std::string& name, gridlock::Canvas& parent) {
    gridlock::SceneObject* o = gridlock::SceneObject::create(name, &parent.transform());
    o->addComponent<gridlock::RectNode>()->stretchToParent();
    o->addComponent<gridlock::Canvas>();
    return o->addComponent<T>();
}

struct PageRig {
    PageRig() {
        gridlock::Screen::reset();
        UIController::WipeStatics();
        mainCanvas = gridlock::Canvas::create("Main", gridlock::CanvasMode::ScreenSpace);
        controller = mainCanvas->object().addComponent<UIController>();
        hud = makePage<HudPage>("Hud", *mainCanvas);
        shop = makePage<ShopPage>("Shop", *mainCanvas);
        controller->pages = {hud, shop};
        controller->SetGamePageClass<HudPage>();
    }
    ~PageRig() {
        UIController::WipeStatics();
        gridlock::Screen::reset();
    }
    // The game's start: registry, then pages (all hidden).
    void start() {
        controller->Initialise();
        controller->InitialisePages();
    }

    gridlock::testkit::Harness h;
    gridlock::Canvas* mainCanvas = nullptr;
    UIController* controller = nullptr;
    HudPage* hud = nullptr;
    ShopPage* shop = nullptr;
};

}  // namespace Kestrel::uitest
