#pragma once
// Routes pointer events to interface elements; install one per scene (it becomes the
// engine's pointer router while enabled). A pointer-down goes to the first pointer handler
// at or above the topmost raycast target under the point; that receiver also gets the
// pointer-up. Drags go to the first handler on the same path that takes drags; when that is
// another receiver and the pointer moves past the drag threshold, the press turns into a
// drag and no click follows. A click is a down and up on the same receiver.
//
// Topmost: screen-space canvases in decreasing sort order, then world-space canvases from
// the nearest; inside a canvas the element drawn last. Canvases whose pointer input is off,
// groups that do not block the pointer and clipped-away parts are skipped.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/pointer.h"

namespace gridlock {

class Canvas;
class Graphic;
class SceneObject;

struct UiHit {
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;   // the root canvas
    glm::vec2 localPoint{0.f};  // in the graphic's node, canvas units from its pivot
    explicit operator bool() const { return graphic != nullptr; }
};

class EventSystem : public Component, public PointerRouter {
  public:
    static constexpr float kDefaultDragThreshold = 10.f;

    static EventSystem* current();

    float dragThreshold() const { return dragThreshold_; }
    void setDragThreshold(float pixels) { dragThreshold_ = pixels; }

    UiHit raycast(glm::vec2 screenPoint);
    // Every hit under the point, topmost first.
    void raycastAll(glm::vec2 screenPoint, std::vector<UiHit>& out);
    // Sends submit to the first handler at or above the object; false when there is none.
    bool submit(SceneObject& target);
    // The receiver of this pointer's current press, or null.
    Component* pressReceiver(int pointerId) const;

    void route(const PointerEvent& event) override;

  protected:
    void onEnabled() override;
    void onDisabled() override;

  private:
    struct Press {
        int pointerId = 0;
        Ref<Component> receiver;
        Ref<Component> dragReceiver;
        glm::vec2 start{0.f};
        bool cancelled = false;
    };
    Press* press(int pointerId);

    float dragThreshold_ = kDefaultDragThreshold;
    std::vector<Press> presses_;
};

}  // namespace gridlock
