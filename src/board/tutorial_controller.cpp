/*
 * Runs the swipe guidance on class-wide state. Init looks up the level's tutorial and fills the
 * step list, SetInteractables frees the step's car and starts the pointer routine, Approve judges
 * a swipe, and NextStep advances or finishes. The state is static, but the routine, canvas and
 * pointer image belong to the component held in `instance`, so the static methods that need it
 * test it for null first. NextStep does not look at the swipe itself, so a caller has to ask
 * Approve before calling it.
 */
#include "board/tutorial_controller.h"

#include <cmath>

#include "board/movable_controller.h"
#include "framework/ui/ui_controller.h"
#include "game/board_link.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/scene_object.h"
#include "tween/tween_case.h"
#include "tween/tween_kinds_ui.h"

namespace Kestrel {

using Direction = TutorialInfo::SwipeDirection;

gridlock::Ref<TutorialController> TutorialController::instance;
std::vector<TutorialController::TutorialStep> TutorialController::steps;
const TutorialInfo* TutorialController::tutorial = nullptr;
bool TutorialController::active = false;
int TutorialController::currentStepId = -1;
TweenCasePtr TutorialController::pointerCase;

void TutorialController::onCreated() {
    instance = this;
    currentStepId = -1;
    steps.clear();
    tutorial = nullptr;
    active = false;
    pointerCase.reset();
}

void TutorialController::Init(const Level& level) {
    TutorialController* self = instance.get();
    // `tutorial` points into the component's database, so the database must not be replaced or
    // changed while a tutorial runs. With no component or no database the level counts as having
    // no tutorial.
    tutorial = self && self->database ? self->database->GetTutorial(level) : nullptr;
    active = tutorial != nullptr;
    steps.clear();
    currentStepId = -1;
    if (self && self->tutorialCanvas) self->tutorialCanvas->setEnabled(active);
    if (!tutorial) {
        BoardLink::ResetInteractables();
        return;
    }
    // Car ids are turned into references once, here, so the board's cars must exist before Init is
    // called. Later changes to the car list do not alter which car a step means.
    for (const TutorialInfo::TutorialStep& step : tutorial->steps)
        steps.push_back({BoardLink::GetCar(step.carId), step.direction});
    currentStepId = 0;
    SetInteractables();
    GameHud& hud = BoardLink::GameUI();
    hud.SetReplayButtonVisibility(false);
    hud.SetSkipButtonVisibility(false);
}

void TutorialController::SetInteractables() {
    TutorialController* self = instance.get();
    // This also covers the call that comes from NextStep's fade: it arrives later and may find the
    // id reset to -1.
    if (currentStepId < 0 || currentStepId >= static_cast<int>(steps.size())) return;
    const TutorialStep& step = steps[static_cast<std::size_t>(currentStepId)];
    BoardLink::SetInteractables(step.movable.get());
    if (self) self->startRoutine(self->PointerRoutine(step));
}

// The delta is press minus current position, so its signs are the reverse of the finger's
// movement. A drag from x = 300 to x = 400 gives -100 and reads as Right; one from y = 300 to y =
// 400 gives -100 and reads as Top. The longer axis decides, and a tie counts as vertical.
bool TutorialController::Approve(glm::vec2 inputDelta) {
    if (currentStepId < 0 || currentStepId >= static_cast<int>(steps.size())) return false;
    Direction swipe;
    if (std::fabs(inputDelta.x) > std::fabs(inputDelta.y))
        swipe = inputDelta.x > 0.f ? Direction::Left : Direction::Right;
    else
        swipe = inputDelta.y > 0.f ? Direction::Down : Direction::Top;
    return swipe == steps[static_cast<std::size_t>(currentStepId)].direction;
}

void TutorialController::NextStep() {
    TutorialController* self = instance.get();
    ++currentStepId;
    // The routine stops before its tween is killed; otherwise it could resume and start another
    // tween over the fade-out below.
    if (self) self->stopAllRoutines();
    if (pointerCase) pointerCase->Kill();
    // With two steps the id goes from 0 to 1 and the next car is set up after the fade; the next
    // call makes it 2, equal to the size, and the tutorial ends.
    if (currentStepId < static_cast<int>(steps.size())) {
        if (self) self->FadePointerOut([] { SetInteractables(); });
        return;
    }
    currentStepId = -1;
    active = false;
    auto finish = [] {
        // The instance is looked up again here because the component may have gone by the time the
        // fade completes.
        if (TutorialController* owner = instance.get())
            if (owner->tutorialCanvas) owner->tutorialCanvas->setEnabled(false);
        BoardLink::ResetInteractables();
    };
    if (self)
        self->FadePointerOut(finish);
    else
        finish();
}

void TutorialController::FadePointerOut(SimpleCallback whenDone) {
    // Without an image the callback runs at once, so a missing pointer cannot hold up the next
    // step or the ending.
    if (!pointerImage) {
        whenDone();
        return;
    }
    TweenExtensions::DOFade(*pointerImage, 0.f, POINTER_FADE)->OnComplete(std::move(whenDone));
}

glm::vec2 TutorialController::ScreenToCanvasPosition(glm::vec3 targetPosition,
                                                     const gridlock::Camera& camera) {
    const glm::vec3 f = camera.transform().forward();
    const glm::vec3 c = camera.transform().position();
    // d is how far the target lies beyond a plane one unit in front of the camera. A negative
    // value means it is nearer or behind, and moving it by -f * d puts it on that plane. For a
    // camera at the origin looking along +z and a target at z = -3, d is -4 and the target moves
    // to z = 1.
    const float d = glm::dot(f, targetPosition - (c + f));
    if (d < 0.f) targetPosition -= f * d;
    return glm::vec2(camera.worldToScreenPoint(targetPosition));
}

glm::vec2 TutorialController::ToCanvas(glm::vec2 screenPoint) const {
    // The overlay is a screen-space canvas: its units are pixels over its scale factor.
    const float scale = tutorialCanvas ? tutorialCanvas->scaleFactor() : 1.f;
    // At a scale factor of 2, the pixel (400, 600) becomes the canvas point (200, 300). A scale of
    // zero or less is replaced by 1 to avoid dividing by it.
    return screenPoint / (scale > 0.f ? scale : 1.f);
}

void TutorialController::PlacePointer(glm::vec2 screenPoint) {
    if (pointerImage) pointerImage->node().setAnchoredPosition(ToCanvas(screenPoint));
}

// The step is taken by value because the routine outlives the call and `steps` may be cleared
// between its waits.
gridlock::Routine TutorialController::PointerRoutine(TutorialStep step) {
    gridlock::Camera* camera = BoardLink::MainCamera();
    if (!step.movable || !camera || !pointerImage) co_return;
    const glm::vec3 lift(0.f, 1.f, 0.f);
    const glm::vec2 front = ScreenToCanvasPosition(step.movable->ForwardPosition() + lift, *camera);
    const glm::vec2 back = ScreenToCanvasPosition(step.movable->BackPosition() + lift, *camera);
    glm::vec2 start = back, end = front;
    // The hand normally slides from the car's back to its front. If that runs against the swipe on
    // screen, the ends change places: for Right with front.x = 100 and back.x = 300, it starts at
    // the front and moves to the back.
    const bool against = (step.direction == Direction::Left && front.x > back.x) ||
                         (step.direction == Direction::Top && front.y < back.y) ||
                         (step.direction == Direction::Right && front.x < back.x) ||
                         (step.direction == Direction::Down && front.y > back.y);
    if (against) std::swap(start, end);
    // One round lasts 4 seconds: 0.5 to fade in, 1.5 to move, then 2 that include the 0.5
    // fade-out. The loop has no end of its own while the image exists; NextStep stops it. The
    // image is tested again after each wait because it may be destroyed meanwhile.
    while (true) {
        if (!pointerImage) co_return;
        PlacePointer(start);
        pointerCase = TweenExtensions::DOFade(*pointerImage, 1.f, POINTER_FADE);
        co_await gridlock::WaitSeconds(POINTER_FADE);
        if (!pointerImage) co_return;
        pointerCase =
            TweenExtensions::DOAnchoredPosition(pointerImage->node(), ToCanvas(end), POINTER_MOVE)
                ->SetEasing(Ease::Type::SineInOut);
        co_await gridlock::WaitSeconds(POINTER_MOVE);
        if (!pointerImage) co_return;
        pointerCase = TweenExtensions::DOFade(*pointerImage, 0.f, POINTER_FADE);
        co_await gridlock::WaitSeconds(POINTER_PAUSE);
    }
}

void TutorialController::WipeStatics() {
    instance.reset();
    steps.clear();
    tutorial = nullptr;
    active = false;
    currentStepId = -1;
    pointerCase.reset();
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { TutorialController::WipeStatics(); });
}  // namespace

}  // namespace Kestrel
