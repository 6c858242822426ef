#pragma once
// The scripted guidance of some levels: a fixed sequence of steps, each naming a car and the
// screen direction to swipe it. While it runs only the step's car is interactable, a
// pointing hand on an overlay canvas shows the swipe, and the touch handler accepts only a
// swipe in that direction. After the last step every car is interactable again and the
// overlay goes.

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "board/tutorial_info.h"
#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_node.h"
#include "tween/tween_types.h"

namespace Kestrel {

class MovableController;

class TutorialController final : public gridlock::Component {
  public:
    // Forgets the class-wide state, as at process start. Every engine does it when it is
    // destroyed (platform/core/engine_lifetime.h); tests may call it between phases.
    static void WipeStatics();
    static constexpr float POINTER_FADE = 0.5f;
    static constexpr float POINTER_MOVE = 1.5f;
    static constexpr float POINTER_PAUSE = 2.0f;

    struct TutorialStep {
        gridlock::Ref<MovableController> movable;
        TutorialInfo::SwipeDirection direction = TutorialInfo::SwipeDirection::Left;
    };

    // Authored.
    std::shared_ptr<const TutorialDatabase> database;
    gridlock::Ref<gridlock::Canvas> tutorialCanvas;
    gridlock::Ref<gridlock::RectNode> tutorialCanvasRect;
    gridlock::Ref<gridlock::Image> pointerImage;

    const TutorialDatabase* Database() const { return database.get(); }
    gridlock::Canvas* TutorialCanvas() const { return tutorialCanvas.get(); }
    gridlock::RectNode* TutorialCanvasRect() const { return tutorialCanvasRect.get(); }
    gridlock::Image* PointerImage() const { return pointerImage.get(); }

    static bool Active() { return active; }
    static int CurrentStepId() { return currentStepId; }
    // The step the player is asked for now, or null when none runs.
    static const TutorialStep* CurrentStep() {
        if (currentStepId < 0 || currentStepId >= static_cast<int>(steps.size())) return nullptr;
        return &steps[static_cast<std::size_t>(currentStepId)];
    }
    static TutorialController* Instance() { return instance.get(); }

    // Every time a level becomes playable: starts its tutorial, or makes every car interactable.
    static void Init(const Level& level);
    // inputDelta: the press position minus the current one, in screen pixels.
    static bool Approve(glm::vec2 inputDelta);
    static void NextStep();
    static void SetInteractables();
    // The screen point of a world position, kept in front of the camera.
    static glm::vec2 ScreenToCanvasPosition(glm::vec3 targetPosition,
                                            const gridlock::Camera& camera);

  protected:
    void onCreated() override;

  private:
    gridlock::Routine PointerRoutine(TutorialStep step);
    // Places the pointer's tip at a screen point.
    void PlacePointer(glm::vec2 screenPoint);
    glm::vec2 ToCanvas(glm::vec2 screenPoint) const;
    void FadePointerOut(SimpleCallback whenDone);

    static gridlock::Ref<TutorialController> instance;
    static std::vector<TutorialStep> steps;
    static const TutorialInfo* tutorial;
    static bool active;
    static int currentStepId;
    static TweenCasePtr pointerCase;
};

}  // namespace Kestrel
