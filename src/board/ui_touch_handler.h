#pragma once
// Turns the player's touches into game actions. It sits on a full-screen input surface of
// the interface: a press on an interactable car grabs it and a drag of more than 50 pixels
// sends it a swipe; the first tap of the start screen starts the level; a tap on the win
// screen continues unless it hit a 3D button; releases tap the decorative props.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/ui_pointer_handler.h"

namespace Kestrel {

class MovableController;

class UITouchHandler : public gridlock::Component, public gridlock::UiPointerHandler {
  public:
    // Forgets the class-wide state, as at process start. Every engine does it when it is
    // destroyed (platform/core/engine_lifetime.h); tests may call it between phases.
    static void WipeStatics();
    struct DragData {
        gridlock::Ref<MovableController> Movable;
        glm::vec2 PressPosition{0.f};
    };

    static constexpr float SWIPE_THRESHOLD = 50.f;
    static constexpr float CARS_RAY_LENGTH = 200.f;
    static constexpr float PROPS_RAY_LENGTH = 200.f;

    static bool Enabled() { return enabled; }
    static void SetEnabled(bool value) { enabled = value; }
    static bool CanReplay;

    bool isMouseDown = false;
    DragData dragData;

    void onPointerDown(const gridlock::PointerEvent& event) override;
    void onPointerDrag(const gridlock::PointerEvent& event) override;
    void onPointerUp(const gridlock::PointerEvent& event) override;

  protected:
    void onCreated() override;

  private:
    static bool enabled;
};

}  // namespace Kestrel
