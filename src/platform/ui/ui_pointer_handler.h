#pragma once
// What interface elements receive beyond the core pointer handler: a click (down and up on
// the same element, without dragging away), and a submit sent to the object by code (a
// button treats it as a click). takesDrag() false lets drags pass up to an ancestor (a
// button inside a scroll view leaves the dragging to the scroll view).

#include "platform/core/pointer.h"

namespace gridlock {

class UiPointerHandler : public PointerHandler {
  public:
    virtual void onPointerClick(const PointerEvent&) {}
    virtual void onSubmit() {}
    virtual bool takesDrag() const { return true; }
    // A drag that went to another receiver took the press away: no click will follow.
    virtual void onPressCancelled() {}
};

}  // namespace gridlock
