/*
 * Keeps class-wide registry state that Initialise fills from one component: canvas, scaler,
 * camera, HUD page and a map from a page's class to its handle. Initialise has to run before pages
 * are looked up, since lookups go through that map, and before InitialisePages. ShowPage and
 * HidePage start a page's animation; the page reports back through OnPageOpened and OnPageClosed,
 * which raise the events. OnPageClosed also hides the page and runs the pending callback.
 */
#include "framework/ui/ui_controller.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "framework/pools/type_name.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"

namespace Kestrel {

gridlock::Ref<UIController> UIController::uiController;
std::map<std::type_index, gridlock::Ref<UIPage>> UIController::pagesLink;
bool UIController::isTablet = false;
gridlock::Ref<gridlock::Canvas> UIController::mainCanvas;
gridlock::Ref<gridlock::ReferenceScaler> UIController::canvasScaler;
gridlock::Ref<UIPage> UIController::gamePage;
gridlock::Ref<gridlock::Camera> UIController::mainCamera;
// One slot shared by all pages, not one per page: the next page to report that it closed runs
// whatever is stored here.
SimpleCallback UIController::localPageClosedCallback;
UIController::PageEvent UIController::OnPageOpenedEvent;
UIController::PageEvent UIController::OnPageClosedEvent;

namespace {

// typeid on a reference to a polymorphic object yields its most derived class, so a page is keyed
// by its own type and not by UIPage.
std::type_index classOf(const UIPage& page) {
    return std::type_index(typeid(page));
}

// Pixels over dots per inch gives inches: 1200x1600 at 200 dpi is 6 by 8, a diagonal of 10.
float DiagonalInches(int width, int height, float dpi) {
    const float w = static_cast<float>(width) / dpi;
    const float h = static_cast<float>(height) / dpi;
    return std::sqrt(w * w + h * h);
}

void setInput(UIPage& page, bool on) {
    if (gridlock::Canvas* receiver = page.GraphicRaycaster()) receiver->setPointerInputEnabled(on);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Initialisation

void UIController::Initialise() {
    uiController = this;
    mainCanvas = getComponent<gridlock::Canvas>();
    canvasScaler = getComponent<gridlock::ReferenceScaler>();
    if (!mainCanvas)
        gridlock::Log::error("[UI Controller]: There is no canvas on the UI controller's object!");

    isTablet = GetTabletStage();
    mainCamera = gridlock::Camera::main();
    if (gridlock::ReferenceScaler* scaler = canvasScaler.get())
        scaler->setMatch(isTablet ? 1.f : 0.f);

    // The map is static and outlives a registry, so entries from the previous scene must go first.
    pagesLink.clear();
    for (const gridlock::Ref<UIPage>& ref : pages) {
        UIPage* page = ref.get();
        if (!page) {
            gridlock::Log::error("[UI Controller]: A page of the list is missing!");
            continue;
        }
        // Showing, hiding and input switching use the cached canvas and skip a page that has none,
        // so this comes before any of them.
        page->CacheComponents();
        // emplace keeps an existing entry: of two pages of one class, the first listed is the one
        // found by class, while the second stays in the list and is still initialised and reset.
        if (!pagesLink.emplace(classOf(*page), ref).second)
            gridlock::Log::error("[UI Controller]: Page " + TypeFullName(typeid(*page)) +
                                 " is added twice!");
    }

    // Resolved only after the map is filled; an unregistered class leaves the handle empty.
    gamePage.reset();
    if (gamePageClass)
        gamePage = GetPage(*gamePageClass);
    else
        gridlock::Log::error("[UI Controller]: The game page class is not set!");
}

void UIController::InitialisePages() {
    for (const gridlock::Ref<UIPage>& ref : pages) {
        if (UIPage* page = ref.get()) {
            page->Initialise();
            // Hidden directly and not through OnPageClosed, so no closed event is raised and no
            // pending callback runs.
            page->DisableCanvas();
        }
    }
    if (currencyCloud) currencyCloud->Initialise();
    notchSaveArea.Refresh();
}

// ---------------------------------------------------------------------------------------
// Pages

UIPage* UIController::GetPage(const std::type_info& pageClass) {
    // The match is on the exact class, so asking for a base of a registered page finds nothing. A
    // handle that no longer resolves counts as unregistered too.
    auto it = pagesLink.find(std::type_index(pageClass));
    UIPage* page = it == pagesLink.end() ? nullptr : it->second.get();
    if (!page)
        gridlock::Log::error("[UI Controller]: Page " + TypeFullName(pageClass) +
                             " is not registered!");
    return page;
}

void UIController::ShowPage(const std::type_info& pageClass) {
    UIPage* page = GetPage(pageClass);
    // A page that is still closing counts as displayed, so showing it before it reports closed
    // does nothing.
    if (!page || page->IsPageDisplayed()) return;
    // Started before the canvas is enabled, so that whatever the animation sets at once, such as
    // zero opacity, is in place when drawing begins.
    page->PlayShowAnimation();
    page->EnableCanvas();
    setInput(*page, true);
}

void UIController::HidePage(const std::type_info& pageClass, SimpleCallback onPageClosed) {
    UIPage* page = GetPage(pageClass);
    if (!page) return;
    if (!page->IsPageDisplayed()) {
        if (onPageClosed) onPageClosed();
        return;
    }
    // Stored before the animation starts: a page without a real animation may call OnPageClosed
    // from inside PlayHideAnimation, which takes the callback.
    localPageClosedCallback = std::move(onPageClosed);
    setInput(*page, false);
    page->PlayHideAnimation();
}

void UIController::OnPageOpened(UIPage* page) {
    if (!page) return;
    OnPageOpenedEvent.invoke(*page, classOf(*page));
}

void UIController::OnPageClosed(UIPage* page) {
    if (!page) return;
    // Done before the event, so a listener finds the page not displayed and can show it again.
    page->DisableCanvas();
    OnPageClosedEvent.invoke(*page, classOf(*page));
    // Taken out before it runs: the callback may hide another page and leave a new one.
    SimpleCallback callback = std::exchange(localPageClosedCallback, nullptr);
    if (callback) callback();
}

void UIController::ResetPages() {
    UIController* registry = uiController.get();
    if (!registry) return;
    // Calls Unload and not OnPageClosed, so this loop itself neither raises closed events nor runs
    // a pending hide callback.
    for (const gridlock::Ref<UIPage>& ref : registry->pages)
        if (UIPage* page = ref.get(); page && page->IsPageDisplayed()) page->Unload();
}

void UIController::SetGameUIInputState(bool state) {
    if (UIPage* page = gamePage.get()) setInput(*page, state);
}

// ---------------------------------------------------------------------------------------
// Screen

bool UIController::GetTabletStage() {
    return IsTabletScreen(gridlock::Screen::width(), gridlock::Screen::height(),
                          gridlock::Screen::dpi());
}

float UIController::GetDeviceDiagonalSizeInInches() {
    return DiagonalInches(gridlock::Screen::width(), gridlock::Screen::height(),
                          gridlock::Screen::dpi());
}

bool UIController::IsTabletScreen(int width, int height, float dpi) {
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Longer side over shorter, so rotation does not matter: 1536x2048 and 2048x1536 both give
    // about 1.33.
    const float aspect = std::max(w, h) / std::min(w, h);
    return aspect < TABLET_MAX_ASPECT &&
           DiagonalInches(width, height, dpi) > TABLET_MIN_DIAGONAL_INCHES;
}

void UIController::RefreshSafeAreas() {
    if (UIController* registry = uiController.get()) registry->notchSaveArea.Refresh();
}

// A static added to the class needs a line here as well, or its value outlives the engine.
void UIController::WipeStatics() {
    uiController.reset();
    pagesLink.clear();
    isTablet = false;
    mainCanvas.reset();
    canvasScaler.reset();
    gamePage.reset();
    mainCamera.reset();
    localPageClosedCallback = nullptr;
    OnPageOpenedEvent.clear();
    OnPageClosedEvent.clear();
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { UIController::WipeStatics(); });
}  // namespace

}  // namespace Kestrel
