/*
 * Turns pointer and submit events into a tint and a click signal. The handlers change pressed_ and
 * then call applyTint(), which works out the look afresh from the current state, so no separate
 * look is stored.
 */
#include "platform/ui/button.h"

#include "platform/core/scene_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/transparency_group.h"

namespace gridlock {

bool Button::interactable() const {
    return interactable_ && TransparencyGroup::interactableAt(object());
}

void Button::setInteractable(bool on) {
    interactable_ = on;
    // Drops the press, so enabling the button again does not show it still held.
    if (!on) pressed_ = false;
    applyTint();
}

void Button::setTints(Color normal, Color pressed, Color disabled) {
    normal_ = normal;
    pressedTint_ = pressed;
    disabled_ = disabled;
    applyTint();
}

Graphic* Button::targetGraphic() const {
    if (Graphic* g = target_.get()) return g;
    return getComponent<Graphic>();
}

void Button::applyTint() {
    Graphic* g = targetGraphic();
    if (!g) return;
    // Disabled wins over pressed, which matters when a group above is switched off during a press.
    g->setTint(!interactable() ? disabled_ : pressed_ ? pressedTint_ : normal_);
}

void Button::onPointerDown(const PointerEvent&) {
    if (!interactable()) return;
    pressed_ = true;
    applyTint();
}

// Has no interactable() check: a press must end even if the button was disabled meanwhile.
void Button::onPointerUp(const PointerEvent&) {
    pressed_ = false;
    applyTint();
}

void Button::onPressCancelled() {
    pressed_ = false;
    applyTint();
}

void Button::onPointerClick(const PointerEvent&) {
    if (!interactable() || !isActiveAndEnabled()) return;
    onClick_.invoke();
}

void Button::onSubmit() {
    if (!interactable() || !isActiveAndEnabled()) return;
    onClick_.invoke();
}

void Button::onDisabled() {
    pressed_ = false;
    applyTint();
}

}  // namespace gridlock
