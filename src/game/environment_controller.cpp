/*
 * Fits the scenery around a board of any size and blends the parking pattern between its clear
 * state, coefficient 1, and its patterned state, 0. LayoutFor turns the level's size into
 * positions and scales, and ApplyLayout hands them to a Placement, which either sets them at once
 * (Init) or tweens them (NewLevelTransition). The other Init copies the state of another
 * environment instead, coin count included, so that one can take over from the other. The first
 * frame makes the component the current instance.
 */
#include "game/environment_controller.h"

#include <cmath>
#include <functional>

#include "game/environment_start_panel.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/shader.h"
#include "tween/tween_extensions.h"

namespace Kestrel {

using gridlock::Routine;

gridlock::Ref<EnvironmentController> EnvironmentController::instance;

int EnvironmentController::TILING_ID() {
    // The name is looked up on the first call only; the static keeps the id for later ones.
    static const int id = gridlock::Shader::propertyToId("_Tiling");
    return id;
}

int EnvironmentController::BLEND_COEF_ID() {
    static const int id = gridlock::Shader::propertyToId("_BlendCoef");
    return id;
}

// Where every sized part goes for a board: one table for Init and NewLevelTransition.
struct EnvironmentController::Layout {
    // These vectors and the road and parking ones below are world positions; the border numbers
    // are local to each border's parent.
    glm::vec3 top, right, bottom;
    float sideBorderZ, sideBorderLength;  // left and right borders: local z, x scale
    float endBorderX, endBorderLength;    // top and bottom borders: local x, x scale
    glm::vec3 topRoad, rightRoad, bottomRoad;
    glm::vec3 bottomParking, middleParking, topParking;
    glm::vec3 bottomParkingScale, middleParkingScale, topParkingScale;
};

// Pure arithmetic on the board's size, with the board spanning 0 to w in x and 0 to h in z.
// middleExtra is added to the length of the middle parking strip.
EnvironmentController::Layout EnvironmentController::LayoutFor(const Level& level,
                                                               float middleExtra) {
    const float w = static_cast<float>(level.Size().x);
    const float h = static_cast<float>(level.Size().y);
    // The outer parkings are placed at z 4.75 and h - 4.75, which leaves a gap of h - 9.5 for the
    // middle strip. With h 12 and an extra of 0.04 the gap is 2.5 and the strip 2.54. Below 10 the
    // strip shrinks to the extra alone, which also keeps its scale from going negative on short
    // boards.
    const float m = h >= 10.f ? h - 9.5f + middleExtra : middleExtra;
    Layout l;
    l.top = {0.f, 0.f, h + 5.f};
    l.right = {w + 5.f, 0.f, h};
    l.bottom = {w, 0.f, -5.f};
    l.sideBorderZ = h / 2.f;
    l.sideBorderLength = h - 1.5f;
    l.endBorderX = w / 2.f;
    l.endBorderLength = w - 1.5f;
    // Roads and parkings start a quarter unit outside the board. That is why the parking scales
    // below use w + 0.5: for w 6 a width of 6.5 reaches from -0.25 to 6.25.
    l.topRoad = {-0.25f, 0.f, h + 0.25f};
    l.rightRoad = {w + 0.25f, 0.f, h + 0.25f};
    l.bottomRoad = {w + 0.25f, 0.f, -0.25f};
    l.bottomParking = {w + 0.25f, 0.f, 4.75f};
    // Raised by 0.01 above the other two parkings, so that the strip does not share their height
    // where they meet. Its z of 4.73 starts just short of the bottom parking's 4.75.
    l.middleParking = {-0.25f, 0.01f, 4.73f};
    l.topParking = {-0.25f, 0.f, h - 4.75f};
    l.bottomParkingScale = {w + 0.5f, 1.f, 5.f};
    l.middleParkingScale = {w + 0.5f, 1.f, m};
    l.topParkingScale = {w + 0.5f, 1.f, 5.f};
    return l;
}

void EnvironmentController::onFirstFrame() {
    instance = this;
}

void EnvironmentController::LinkPanels(Kestrel::EnvironmentWinPanel* winPanel,
                                       Kestrel::EnvironmentStartPanel* startPanel) {
    environmentWinPanel = winPanel;
    environmentStartPanel = startPanel;
    if (winPanel && winPanel->GetX3Button()) {
        gridlock::Signal<>& click = winPanel->GetX3Button()->onClick();
        // Cleared first, so that linking again leaves one handler and a click is not answered
        // twice. This also drops listeners added by others.
        click.clear();
        gridlock::Ref<EnvironmentController> self(this);
        click.add([self] {
            if (self) self->GetX3Click();
        });
    }
}

void EnvironmentController::SetTiling(const Level& level) {
    if (!parkingPatternMaterial) return;
    // The division comes before the cast, so whole-number sizes give whole repeats: a width of 7
    // gives 2, not 2.33.
    parkingPatternMaterial->setVector(TILING_ID(),
                                      {static_cast<float>(level.Size().x / 3), 1.f, 0.f, 0.f});
}

float EnvironmentController::BlendCoef() const {
    // Without a material it reads as 0, the same as a fully patterned one.
    return parkingPatternMaterial ? parkingPatternMaterial->getFloat(BLEND_COEF_ID()) : 0.f;
}

// How a layout reaches the parts: at once, or by tweens.
struct EnvironmentController::Placement {
    // Three ways to deliver a value: world position, local position and local scale. ApplyLayout
    // calls all of them, so each must be set.
    std::function<void(const ObjectRef&, glm::vec3)> move, localMove, scale;
};

// Hands each part its place through the given Placement and skips parts that are not set. The left
// environment has no entry, because the layout is measured from the board's x = 0 edge and does
// not shift with the size.
void EnvironmentController::ApplyLayout(const Layout& l, const Placement& to) {
    auto each = [](const ObjectRef& o, glm::vec3 v,
                   const std::function<void(const ObjectRef&, glm::vec3)>& f) {
        if (o) f(o, v);
    };
    each(topEnvironment, l.top, to.move);
    each(rightEnvironment, l.right, to.move);
    each(bottomEnvironment, l.bottom, to.move);
    // The borders keep their own local x (sides) or z (ends): the model hangs the far ones
    // from the roads, which follow the board's far edges.
    for (const ObjectRef* b : {&leftBorder, &rightBorder}) {
        if (!*b) continue;
        // The local x is read from the border and passed back unchanged, so a tween moves it only
        // along the other axes.
        to.localMove(*b, {(*b)->transform().localPosition().x, 0.f, l.sideBorderZ});
        to.scale(*b, {l.sideBorderLength, 1.f, 1.f});
    }
    for (const ObjectRef* b : {&topBorder, &bottomBorder}) {
        if (!*b) continue;
        to.localMove(*b, {l.endBorderX, 0.f, (*b)->transform().localPosition().z});
        to.scale(*b, {l.endBorderLength, 1.f, 1.f});
    }
    each(topRoad, l.topRoad, to.move);
    each(rightRoad, l.rightRoad, to.move);
    each(bottomRoad, l.bottomRoad, to.move);
    each(bottomParking, l.bottomParking, to.move);
    each(middleParking, l.middleParking, to.move);
    each(topParking, l.topParking, to.move);
    each(bottomParking, l.bottomParkingScale, to.scale);
    each(middleParking, l.middleParkingScale, to.scale);
    each(topParking, l.topParkingScale, to.scale);
}

// Places all parts at once. With clear the board opens in its menu look: the start panel is set up
// for the level and the pattern is hidden; without it the pattern shows from the start.
void EnvironmentController::Init(const Level& level, bool clear) {
    ApplyLayout(LayoutFor(level, 0.04f),
                {[](const ObjectRef& o, glm::vec3 p) { o->transform().setPosition(p); },
                 [](const ObjectRef& o, glm::vec3 p) { o->transform().setLocalPosition(p); },
                 [](const ObjectRef& o, glm::vec3 s) { o->transform().setLocalScale(s); }});
    SetTiling(level);
    if (clear) {
        if (environmentStartPanel) environmentStartPanel->Init(level);
        if (parkingPatternMaterial) parkingPatternMaterial->setFloat(BLEND_COEF_ID(), 1.f);
    } else if (parkingPatternMaterial) {
        parkingPatternMaterial->setFloat(BLEND_COEF_ID(), 0.f);
    }
}

// Moves the parts from wherever they stand to the new board's layout in half a second, with the
// same time and easing as the camera's glide.
void EnvironmentController::NewLevelTransition(const Level& level) {
    constexpr float kTime = 0.5f;
    ApplyLayout(LayoutFor(level, 0.05f),
                {[](const ObjectRef& o, glm::vec3 p) {
                     TweenExtensions::DOMove(*o, p, kTime)->SetEasing(Ease::Type::SineInOut);
                 },
                 [](const ObjectRef& o, glm::vec3 p) {
                     TweenExtensions::DOLocalMove(*o, p, kTime)->SetEasing(Ease::Type::SineInOut);
                 },
                 [](const ObjectRef& o, glm::vec3 s) {
                     TweenExtensions::DOScale(*o, s, kTime)->SetEasing(Ease::Type::SineInOut);
                 }});
    // The tiling has no tween and jumps at once. The blend below starts from 1, so the pattern
    // should already be clear when this is called, or it would visibly jump.
    SetTiling(level);
    startRoutine(BlendRoutine(1.f, 0.f));
}

// Takes over the look and progress of another environment. A part is copied only when both sides
// have it, so environments with different parts can stand in for each other.
void EnvironmentController::Init(const EnvironmentController& ref) {
    auto copyLocal = [](const ObjectRef& to, const ObjectRef& from) {
        if (!to || !from) return;
        to->transform().setLocalPosition(from->transform().localPosition());
        to->transform().setLocalScale(from->transform().localScale());
    };
    auto copyWorld = [](const ObjectRef& to, const ObjectRef& from, bool scale) {
        if (!to || !from) return;
        to->transform().setPosition(from->transform().position());
        if (scale) to->transform().setLocalScale(from->transform().localScale());
    };
    // Local values stay right when the roads that carry the far borders are moved further down.
    copyLocal(leftBorder, ref.leftBorder);
    copyLocal(topBorder, ref.topBorder);
    copyLocal(rightBorder, ref.rightBorder);
    copyLocal(bottomBorder, ref.bottomBorder);
    copyWorld(bottomParking, ref.bottomParking, true);
    copyWorld(middleParking, ref.middleParking, true);
    copyWorld(topParking, ref.topParking, true);
    // Only the two values are copied, not the material, so each environment keeps its own.
    if (parkingPatternMaterial && ref.parkingPatternMaterial) {
        parkingPatternMaterial->setVector(TILING_ID(),
                                          ref.parkingPatternMaterial->getVector(TILING_ID()));
        parkingPatternMaterial->setFloat(BLEND_COEF_ID(),
                                         ref.parkingPatternMaterial->getFloat(BLEND_COEF_ID()));
    }
    // Position only from here on: the layout never scales these parts, so they keep the scale they
    // came with.
    copyWorld(topEnvironment, ref.topEnvironment, false);
    copyWorld(rightEnvironment, ref.rightEnvironment, false);
    copyWorld(bottomEnvironment, ref.bottomEnvironment, false);
    copyWorld(topRoad, ref.topRoad, false);
    copyWorld(rightRoad, ref.rightRoad, false);
    copyWorld(bottomRoad, ref.bottomRoad, false);
    winAmountOfCoins = ref.winAmountOfCoins;
    // A skin picked while the win screen counts its coins must go on counting where the old
    // environment was, with the gathering point where the coins fly; otherwise the count
    // never reaches the reward and the win screen is stuck.
    collectedAmount = ref.collectedAmount;
    additionalCoinsAnimation = ref.additionalCoinsAnimation;
    if (environmentStartPanel && ref.environmentStartPanel)
        environmentStartPanel->Init(*ref.environmentStartPanel);
    if (environmentWinPanel && ref.environmentWinPanel)
        environmentWinPanel->Init(*ref.environmentWinPanel);
    // Coins fly towards the win panel's gathering point but finish on touching this trigger, so it
    // has to move along with the panel copied above.
    if (coinsGatherTrigger && ref.coinsGatherTrigger)
        coinsGatherTrigger->transform().setPosition(ref.coinsGatherTrigger->transform().position());
}

void EnvironmentController::FirstTap() {
    // The panel fades over the same blendDuration as the pattern blend, so both are meant to end
    // together.
    if (environmentStartPanel) environmentStartPanel->FadeOut(blendDuration);
    startRoutine(BlendRoutine(1.f, 0.f));
}

void EnvironmentController::ShowStartPanel() {
    // Reached from the camera controller when its opening field-of-view animation ends.
    if (environmentStartPanel) environmentStartPanel->ShowStartPanel();
}

// Moves the coefficient in a straight line: from 0 to 1 it stands at 0.25 after a quarter of
// blendDuration. The time check comes before the division, so a duration of zero goes straight to
// the final value.
Routine EnvironmentController::BlendRoutine(float initial, float final) {
    float t = 0.f;
    co_await gridlock::nextFrame();
    while (true) {
        t += gridlock::Time::deltaTime();
        if (t >= blendDuration) break;
        if (parkingPatternMaterial)
            parkingPatternMaterial->setFloat(BLEND_COEF_ID(),
                                             initial + (t / blendDuration) * (final - initial));
        co_await gridlock::nextFrame();
    }
    // The loop stops before writing the end value, so it is set exactly here.
    if (parkingPatternMaterial) parkingPatternMaterial->setFloat(BLEND_COEF_ID(), final);
}

void EnvironmentController::BlendToClear() {
    startRoutine(BlendRoutine(0.f, 1.f));
}

// Finds the end point by comparing object pointers, so the road must be this environment's own
// object. A null or unknown road counts as the left one, and an end point that is not set gives
// the world origin.
glm::vec3 EnvironmentController::GetFinishPosition(const gridlock::SceneObject* road) const {
    auto at = [](const ObjectRef& o) { return o ? o->transform().position() : glm::vec3(0.f); };
    if (road && road == bottomRoad.get()) return at(bottomRoadEndPoint);
    if (road && road == rightRoad.get()) return at(rightRoadEndPoint);
    if (road && road == topRoad.get()) return at(topRoadEndPoint);
    return at(leftOutRoadEndPoint);
}

void EnvironmentController::DisableTop() {
    if (topEnvironment) topEnvironment->setActive(false);
}

void EnvironmentController::EnableTop() {
    if (topEnvironment) topEnvironment->setActive(true);
}

// Switches off all four sides. Undoing it takes both EnableTop and EnableBottomLeftAndRight, since
// the top is handled on its own.
void EnvironmentController::DisableAll() {
    for (const ObjectRef* o :
         {&topEnvironment, &bottomEnvironment, &leftEnvironment, &rightEnvironment})
        if (*o) (*o)->setActive(false);
}

void EnvironmentController::EnableBottomLeftAndRight() {
    for (const ObjectRef* o : {&bottomEnvironment, &leftEnvironment, &rightEnvironment})
        if (*o) (*o)->setActive(true);
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] {
    EnvironmentController::instance.reset();
});
}  // namespace

}  // namespace Kestrel
