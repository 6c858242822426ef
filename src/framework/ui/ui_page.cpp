/*
 * Keeps the displayed flag and the canvas switch in step; the switching methods still update the
 * flag when the page has no canvas.
 */
#include "framework/ui/ui_page.h"

#include "framework/ui/ui_controller.h"
#include "platform/core/scene_object.h"

namespace Kestrel {

// Unlike DisableCanvas, this leaves the HUD's touch input as it is.
void UIPage::Unload() {
    isPageDisplayed = false;
    if (gridlock::Canvas* c = canvas.get()) c->setEnabled(false);
}

void UIPage::CacheComponents() {
    canvas = getComponent<gridlock::Canvas>();
    graphicRaycaster = canvas;
}

void UIPage::EnableCanvas() {
    isPageDisplayed = true;
    if (gridlock::Canvas* c = canvas.get()) c->setEnabled(true);
}

void UIPage::DisableCanvas() {
    isPageDisplayed = false;
    if (gridlock::Canvas* c = canvas.get()) c->setEnabled(false);
    UIController::SetGameUIInputState(true);
}

}  // namespace Kestrel
