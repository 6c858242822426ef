#pragma once
// A clickable element. It tints its target graphic (its own image unless set) for the
// pressed and disabled looks, fires onClick() on a click or a submit while interactable,
// and lets drags pass to its parents.

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/ui/signal.h"
#include "platform/ui/ui_pointer_handler.h"

namespace gridlock {

class Graphic;

class Button : public Component, public UiPointerHandler {
  public:
    Signal<>& onClick() { return onClick_; }

    // Its own flag and the transparency groups above it.
    bool interactable() const;
    void setInteractable(bool on);
    bool pressed() const { return pressed_; }

    Color normalTint() const { return normal_; }
    Color pressedTint() const { return pressedTint_; }
    Color disabledTint() const { return disabled_; }
    void setTints(Color normal, Color pressed, Color disabled);
    Graphic* targetGraphic() const;
    void setTargetGraphic(Graphic* g) { target_ = g; }

    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;
    void onPointerClick(const PointerEvent&) override;
    void onSubmit() override;
    void onPressCancelled() override;
    bool takesDrag() const override { return false; }

  protected:
    void onEnabled() override { applyTint(); }
    void onDisabled() override;
    void onLateFrame() override { applyTint(); }

  private:
    void applyTint();

    Signal<> onClick_;
    bool interactable_ = true;
    bool pressed_ = false;
    Color normal_ = Color::white();
    Color pressedTint_ = Color(0.78f, 0.78f, 0.78f, 1.f);
    Color disabled_ = Color(0.78f, 0.78f, 0.78f, 0.5f);
    Ref<Graphic> target_;
};

}  // namespace gridlock
