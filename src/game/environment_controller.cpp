#include "game/environment_controller.h"

#include <cmath>

#include "game/environment_start_panel.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/shader.h"
#include "tween/tween_extensions.h"

namespace Kestrel {

using gridlock::Routine;

gridlock::Ref<EnvironmentController> EnvironmentController::instance;

int EnvironmentController::TILING_ID() {
    static const int id = gridlock::Shader::propertyToId("_Tiling");
    return id;
}

int EnvironmentController::BLEND_COEF_ID() {
    static const int id = gridlock::Shader::propertyToId("_BlendCoef");
    return id;
}

// Where every sized part goes for a board: one table for Init and NewLevelTransition.
struct EnvironmentController::Layout {
    glm::vec3 top, right, bottom;
    float sideBorderZ, sideBorderLength;    // left and right borders: local z, x scale
    float endBorderX, endBorderLength;      // top and bottom borders: local x, x scale
    glm::vec3 topRoad, rightRoad, bottomRoad;
    glm::vec3 bottomParking, middleParking, topParking;
    glm::vec3 bottomParkingScale, middleParkingScale, topParkingScale;
};

EnvironmentController::Layout EnvironmentController::LayoutFor(const Level& level, float middleExtra) {
    const float w = static_cast<float>(level.Size().x);
    const float h = static_cast<float>(level.Size().y);
    const float m = h >= 10.f ? h - 9.5f + middleExtra : middleExtra;
    Layout l;
    l.top = {0.f, 0.f, h + 5.f};
    l.right = {w + 5.f, 0.f, h};
    l.bottom = {w, 0.f, -5.f};
    l.sideBorderZ = h / 2.f;
    l.sideBorderLength = h - 1.5f;
    l.endBorderX = w / 2.f;
    l.endBorderLength = w - 1.5f;
    l.topRoad = {-0.25f, 0.f, h + 0.25f};
    l.rightRoad = {w + 0.25f, 0.f, h + 0.25f};
    l.bottomRoad = {w + 0.25f, 0.f, -0.25f};
    l.bottomParking = {w + 0.25f, 0.f, 4.75f};
    l.middleParking = {-0.25f, 0.01f, 4.73f};
    l.topParking = {-0.25f, 0.f, h - 4.75f};
    l.bottomParkingScale = {w + 0.5f, 1.f, 5.f};
    l.middleParkingScale = {w + 0.5f, 1.f, m};
    l.topParkingScale = {w + 0.5f, 1.f, 5.f};
    return l;
}

void EnvironmentController::onFirstFrame() { instance = this; }

void EnvironmentController::LinkPanels(Kestrel::EnvironmentWinPanel* winPanel,
                                       Kestrel::EnvironmentStartPanel* startPanel) {
    environmentWinPanel = winPanel;
    environmentStartPanel = startPanel;
    if (winPanel && winPanel->GetX3Button()) {
        gridlock::Signal<>& click = winPanel->GetX3Button()->onClick();
        click.clear();
        gridlock::Ref<EnvironmentController> self(this);
        click.add([self] {
            if (self) self->GetX3Click();
        });
    }
}

void EnvironmentController::SetTiling(const Level& level) {
    if (!parkingPatternMaterial) return;
    parkingPatternMaterial->setVector(TILING_ID(), {static_cast<float>(level.Size().x / 3), 1.f, 0.f, 0.f});
}

float EnvironmentController::BlendCoef() const {
    return parkingPatternMaterial ? parkingPatternMaterial->getFloat(BLEND_COEF_ID()) : 0.f;
}

void EnvironmentController::Init(const Level& level, bool clear) {
    const Layout l = LayoutFor(level, 0.04f);
    auto setPosition = [](const ObjectRef& o, glm::vec3 p) {
        if (o) o->transform().setPosition(p);
    };
    auto setScale = [](const ObjectRef& o, glm::vec3 s) {
        if (o) o->transform().setLocalScale(s);
    };
    auto setLocal = [](const ObjectRef& o, auto&& change) {
        if (!o) return;
        glm::vec3 p = o->transform().localPosition();
        change(p);
        o->transform().setLocalPosition(p);
    };
    setPosition(topEnvironment, l.top);
    setPosition(rightEnvironment, l.right);
    setPosition(bottomEnvironment, l.bottom);
    for (const ObjectRef* b : {&leftBorder, &rightBorder}) {
        setLocal(*b, [&](glm::vec3& p) { p = {p.x, 0.f, l.sideBorderZ}; });
        setScale(*b, {l.sideBorderLength, 1.f, 1.f});
    }
    for (const ObjectRef* b : {&topBorder, &bottomBorder}) {
        setLocal(*b, [&](glm::vec3& p) { p = {l.endBorderX, 0.f, p.z}; });
        setScale(*b, {l.endBorderLength, 1.f, 1.f});
    }
    setPosition(topRoad, l.topRoad);
    setPosition(rightRoad, l.rightRoad);
    setPosition(bottomRoad, l.bottomRoad);
    setPosition(bottomParking, l.bottomParking);
    setPosition(middleParking, l.middleParking);
    setPosition(topParking, l.topParking);
    setScale(bottomParking, l.bottomParkingScale);
    setScale(middleParking, l.middleParkingScale);
    setScale(topParking, l.topParkingScale);
    SetTiling(level);
    if (clear) {
        if (environmentStartPanel) environmentStartPanel->Init(level);
        if (parkingPatternMaterial) parkingPatternMaterial->setFloat(BLEND_COEF_ID(), 1.f);
    } else if (parkingPatternMaterial) {
        parkingPatternMaterial->setFloat(BLEND_COEF_ID(), 0.f);
    }
}

void EnvironmentController::NewLevelTransition(const Level& level) {
    const Layout l = LayoutFor(level, 0.05f);
    const float time = 0.5f;
    auto move = [&](const ObjectRef& o, glm::vec3 p) {
        if (o) TweenExtensions::DOMove(*o, p, time)->SetEasing(Ease::Type::SineInOut);
    };
    auto localMove = [&](const ObjectRef& o, glm::vec3 p) {
        if (o) TweenExtensions::DOLocalMove(*o, p, time)->SetEasing(Ease::Type::SineInOut);
    };
    auto scale = [&](const ObjectRef& o, glm::vec3 s) {
        if (o) TweenExtensions::DOScale(*o, s, time)->SetEasing(Ease::Type::SineInOut);
    };
    move(topEnvironment, l.top);
    move(rightEnvironment, l.right);
    move(bottomEnvironment, l.bottom);
    for (const ObjectRef* b : {&leftBorder, &rightBorder}) {
        if (*b) localMove(*b, {(*b)->transform().localPosition().x, 0.f, l.sideBorderZ});
        scale(*b, {l.sideBorderLength, 1.f, 1.f});
    }
    for (const ObjectRef* b : {&topBorder, &bottomBorder}) {
        if (*b) localMove(*b, {l.endBorderX, 0.f, (*b)->transform().localPosition().z});
        scale(*b, {l.endBorderLength, 1.f, 1.f});
    }
    move(topRoad, l.topRoad);
    move(rightRoad, l.rightRoad);
    move(bottomRoad, l.bottomRoad);
    move(bottomParking, l.bottomParking);
    move(middleParking, l.middleParking);
    move(topParking, l.topParking);
    scale(bottomParking, l.bottomParkingScale);
    scale(middleParking, l.middleParkingScale);
    scale(topParking, l.topParkingScale);
    SetTiling(level);
    startRoutine(BlendRoutine(1.f, 0.f));
}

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
    copyLocal(leftBorder, ref.leftBorder);
    copyLocal(topBorder, ref.topBorder);
    copyLocal(rightBorder, ref.rightBorder);
    copyLocal(bottomBorder, ref.bottomBorder);
    copyWorld(bottomParking, ref.bottomParking, true);
    copyWorld(middleParking, ref.middleParking, true);
    copyWorld(topParking, ref.topParking, true);
    if (parkingPatternMaterial && ref.parkingPatternMaterial) {
        parkingPatternMaterial->setVector(TILING_ID(), ref.parkingPatternMaterial->getVector(TILING_ID()));
        parkingPatternMaterial->setFloat(BLEND_COEF_ID(), ref.parkingPatternMaterial->getFloat(BLEND_COEF_ID()));
    }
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
    if (environmentWinPanel && ref.environmentWinPanel) environmentWinPanel->Init(*ref.environmentWinPanel);
    if (coinsGatherTrigger && ref.coinsGatherTrigger)
        coinsGatherTrigger->transform().setPosition(ref.coinsGatherTrigger->transform().position());
}

void EnvironmentController::FirstTap() {
    if (environmentStartPanel) environmentStartPanel->FadeOut(blendDuration);
    startRoutine(BlendRoutine(1.f, 0.f));
}

void EnvironmentController::ShowStartPanel() {
    if (environmentStartPanel) environmentStartPanel->ShowStartPanel();
}

Routine EnvironmentController::BlendRoutine(float initial, float final) {
    float t = 0.f;
    co_await gridlock::nextFrame();
    while (true) {
        t += gridlock::Time::deltaTime();
        if (t >= blendDuration) break;
        if (parkingPatternMaterial)
            parkingPatternMaterial->setFloat(BLEND_COEF_ID(), initial + (t / blendDuration) * (final - initial));
        co_await gridlock::nextFrame();
    }
    if (parkingPatternMaterial) parkingPatternMaterial->setFloat(BLEND_COEF_ID(), final);
}

void EnvironmentController::BlendToClear() { startRoutine(BlendRoutine(0.f, 1.f)); }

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

void EnvironmentController::DisableAll() {
    for (const ObjectRef* o : {&topEnvironment, &bottomEnvironment, &leftEnvironment, &rightEnvironment})
        if (*o) (*o)->setActive(false);
}

void EnvironmentController::EnableBottomLeftAndRight() {
    for (const ObjectRef* o : {&bottomEnvironment, &leftEnvironment, &rightEnvironment})
        if (*o) (*o)->setActive(true);
}

}  // namespace Kestrel
