#pragma once
// Pointer input as the engine sees it. Screen positions are pixels with the origin at the
// lower-left corner of the screen and y growing upwards; the desktop layer converts window
// coordinates once, and everything else (cameras, rect nodes, touch handling, scenario
// files) uses this convention.

#include <glm/glm.hpp>

namespace gridlock {

enum class PointerPhase { Down, Drag, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    glm::vec2 position{0.f};
    glm::vec2 delta{0.f};  // movement since the previous event of this pointer
};

// Routes the frame's pointer events to their receivers. The interface toolkit installs
// one that sends each event to the topmost raycast target.
class PointerRouter {
  public:
    virtual ~PointerRouter() = default;
    virtual void route(const PointerEvent& event) = 0;
};

// Implemented by components that take pointer events.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
};

// The pointer's state as of the latest routed event.
class Pointer {
  public:
    static glm::vec2 position();
    static bool isDown();
};

}  // namespace gridlock
