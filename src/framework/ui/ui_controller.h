#pragma once
// The page registry: a component on the main interface layer (one per game scene) that owns
// the list of pages, finds a page by its class, shows and hides pages and tells listeners when
// a page has finished opening or closing. It also tells tablets from phones (and scales the
// interface to the reference height on tablets, the reference width on phones) and keeps the
// safe panels inside the screen's safe area. The operations are static and act on the
// registry last initialised; its statics live until the next Initialise.
//
// Show: the page's opening animation starts, its canvas draws and takes touches at once.
// Hide: its touches stop and its closing animation starts; it stays displayed until it calls
// OnPageClosed, which switches its canvas off, turns the HUD's touches back on, raises the
// closed event and then runs the one pending hide callback.
//
// See ui_page.h for how a page is declared and registered. Asking for a class that has no
// registered page is an error of the page list: it is logged and nothing happens.

#include <map>
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "framework/ui/currency_cloud_link.h"
#include "framework/ui/notch_save_area.h"
#include "framework/ui/ui_page.h"
#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/canvas.h"
#include "platform/ui/reference_scaler.h"
#include "platform/ui/signal.h"
#include "tween/tween_types.h"

namespace Kestrel {

class UIController final : public gridlock::Component {
  public:
    static constexpr float TABLET_MAX_ASPECT = 1.7f;
    static constexpr float TABLET_MIN_DIAGONAL_INCHES = 6.5f;

    // (page, page class).
    using PageEvent = gridlock::Signal<UIPage&, std::type_index>;

    // Authored, in initialisation order.
    std::vector<gridlock::Ref<UIPage>> pages;
    // The flying-currency effect, initialised with the pages; none: nothing to initialise.
    std::shared_ptr<CurrencyCloudLink> currencyCloud;
    NotchSaveArea notchSaveArea;
    // The class of the HUD page, whose touch input the registry switches back on whenever a
    // page closes. The HUD lives above this layer, so the scene names its class here.
    const std::type_info* gamePageClass = nullptr;
    template <class T>
    void SetGamePageClass() {
        gamePageClass = &typeid(T);
    }

    // Takes this registry into use: its canvas and scaler, tablet detection and the scaler's
    // match, the main camera, and the pages registered under their classes.
    void Initialise();
    // Initialise, then hide, every page in list order; then the currency cloud and the safe
    // area.
    void InitialisePages();

    template <class T>
    static void ShowPage() {
        ShowPage(typeid(T));
    }
    static void ShowPage(const std::type_info& pageClass);
    // A page that is not displayed calls onPageClosed at once and raises nothing. Otherwise
    // onPageClosed replaces any pending hide callback and runs after the closed event.
    template <class T>
    static void HidePage(SimpleCallback onPageClosed = {}) {
        HidePage(typeid(T), std::move(onPageClosed));
    }
    static void HidePage(const std::type_info& pageClass, SimpleCallback onPageClosed = {});
    template <class T>
    static T* GetPage() {
        return dynamic_cast<T*>(GetPage(typeid(T)));
    }
    static UIPage* GetPage(const std::type_info& pageClass);

    static void OnPageOpened(UIPage* page);
    static void OnPageClosed(UIPage* page);
    // Unloads every displayed page, in list order.
    static void ResetPages();
    // Switches the HUD page's touch input on or off.
    static void SetGameUIInputState(bool state);
    // A tablet: sides closer than 1.7 : 1 and a diagonal over 6.5 inches.
    static bool GetTabletStage();
    static float GetDeviceDiagonalSizeInInches();
    // The same rule for a screen of any size and density.
    static bool IsTabletScreen(int width, int height, float dpi);
    static void RefreshSafeAreas();

    static UIController* Instance() { return uiController.get(); }
    static bool IsTablet() { return isTablet; }
    static gridlock::Canvas* MainCanvas() { return mainCanvas.get(); }
    static gridlock::ReferenceScaler* CanvasScaler() { return canvasScaler.get(); }
    static void SetCanvasScaler(gridlock::ReferenceScaler* scaler) { canvasScaler = scaler; }
    static UIPage* GamePage() { return gamePage.get(); }
    static gridlock::Camera* MainCamera() { return mainCamera.get(); }

    static PageEvent OnPageOpenedEvent;
    static PageEvent OnPageClosedEvent;

    // Forgets every static, listeners included, as if the process had just started.
    static void WipeStatics();

  private:
    static gridlock::Ref<UIController> uiController;
    static std::map<std::type_index, gridlock::Ref<UIPage>> pagesLink;
    static bool isTablet;
    static gridlock::Ref<gridlock::Canvas> mainCanvas;
    static gridlock::Ref<gridlock::ReferenceScaler> canvasScaler;
    static gridlock::Ref<UIPage> gamePage;
    static gridlock::Ref<gridlock::Camera> mainCamera;
    static SimpleCallback localPageClosedCallback;
};

}  // namespace Kestrel
