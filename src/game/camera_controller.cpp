/*
 * Places the camera by working out how far back it must stand for a given width to fill its view.
 * The first frame stores the instance, the camera and the horizontal angle that this distance
 * rests on. Init then snaps to the menu framing, while the two ChangeAngle calls go through Glide,
 * which runs a position tween beside a rotation routine. Init and Glide do nothing until the
 * instance is set.
 */
#include "game/camera_controller.h"

#include <cmath>

#include "game/environment_controller.h"
#include "game/level_controller.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "tween/tween.h"
#include "tween/tween_extensions.h"

namespace Kestrel {

gridlock::Ref<CameraController> CameraController::instance;
gridlock::Ref<gridlock::Camera> CameraController::mainCamera;
float CameraController::hfov = 0.f;

glm::vec3 CameraController::Position() const {
    return transform().position();
}
void CameraController::SetPosition(glm::vec3 p) {
    transform().setPosition(p);
}
glm::quat CameraController::Rotation() const {
    return transform().rotation();
}
void CameraController::SetRotation(glm::quat q) {
    transform().setRotation(q);
}
glm::vec3 CameraController::Euler() const {
    return transform().eulerAngles();
}
void CameraController::SetEuler(glm::vec3 e) {
    transform().setEulerAngles(e);
}
glm::vec3 CameraController::Forward() const {
    return transform().forward();
}

void CameraController::onFirstFrame() {
    instance = this;
    mainCamera = getComponent<gridlock::Camera>();
    if (!mainCamera) return;
    const float v = glm::radians(mainCamera->fieldOfView());
    // Turns the vertical angle into the horizontal one through the aspect: 60 degrees at aspect
    // 0.5 gives about 32. It must be read before the next line replaces the field of view, because
    // the framing is measured with the angle the camera came with and not with the animated one.
    hfov = 2.f * std::atan(std::tan(v / 2.f) * mainCamera->aspect());
    mainCamera->setFieldOfView(45.f);
    gridlock::Ref<CameraController> self(this);
    // By the next frame the component may be gone or switched off, so both are checked before the
    // routine starts. The start panel is shown only once the animation has ended.
    Tween::NextFrame([self] {
        if (!self || !self->isActiveAndEnabled()) return;
        self->startRoutine(self->FovAnimation([] {
            if (LevelController::Environment()) LevelController::Environment()->ShowStartPanel();
        }));
    });
}

glm::vec3 CameraController::GetCameraPosition(glm::vec3 centerPoint, float width,
                                              glm::vec3 forward) {
    // Half the width divided by the tangent of half the angle is the distance at which the width
    // just fills the view: width 10 at 90 degrees gives 5. Needs the hfov computed on the first
    // frame.
    const float k = width / (2.f * std::tan(hfov / 2.f));
    return centerPoint - k * forward;
}

void CameraController::Init(const Level& level) {
    if (!instance) return;
    const glm::vec3 e = instance->Euler();
    const float w = static_cast<float>(level.Size().x);
    const float h = static_cast<float>(level.Size().y);
    // The direction comes from the angles set below, with yaw 0, and not from the present
    // rotation; otherwise the board would be off centre after the turn.
    glm::vec3 forward = gridlock::Transform::fromEuler({e.x, 0.f, e.z}) * glm::vec3(0, 0, 1);
    instance->SetPosition(GetCameraPosition({w / 2.f, 0.f, h / 2.f}, w + 5.f, forward));
    instance->SetEuler({e.x, 0.f, e.z});
}

void CameraController::Glide(const Level& level, float yaw, float width) {
    if (!instance) return;
    const glm::vec3 e = instance->Euler();
    const float w = static_cast<float>(level.Size().x);
    const float h = static_cast<float>(level.Size().y);
    // Uses the yaw at the end of the glide, so that the target position fits the final rotation.
    // Move and turn share one duration and easing.
    glm::vec3 forward = gridlock::Transform::fromEuler({e.x, yaw, e.z}) * glm::vec3(0, 0, 1);
    glm::vec3 target = GetCameraPosition({w / 2.f, 0.f, h / 2.f}, width, forward);
    TweenExtensions::DOMove(*instance, target, 0.5f)->SetEasing(Ease::Type::SineInOut);
    instance->startRoutine(instance->DoRotate({e.x, yaw, e.z}, 0.5f, Ease::Type::SineInOut));
}

void CameraController::ChangeAngleToGamePosition(const Level& level) {
    const float w = static_cast<float>(level.Size().x);
    const float h = static_cast<float>(level.Size().y);
    // The diagonal plus 1: a board of 6 by 8 is framed 11 wide.
    Glide(level, -15.f, std::sqrt(w * w + h * h) + 1.f);
}

void CameraController::ChangeAngleToMenuPosition(const Level& level) {
    // Same yaw and width as Init, so the glide ends on the framing that Init snaps to.
    Glide(level, 0.f, static_cast<float>(level.Size().x) + 5.f);
}

gridlock::Routine CameraController::DoRotate(glm::vec3 finalRotation, float duration,
                                             Ease::Type ease) {
    glm::vec3 start = Euler();
    // A yaw of -15 read back as 345 becomes -15 again; left at 345, a turn to 0 would swing almost
    // full circle.
    if (start.y > 180.f) start.y -= 360.f;  // the short way to -15 or 0
    const Ease::IEasingFunction* f = Ease::GetFunction(ease);
    float t = 0.f;
    co_await gridlock::nextFrame();
    while (true) {
        t += gridlock::Time::deltaTime();
        if (t >= duration) break;
        SetEuler(start + (finalRotation - start) * f->Interpolate(t / duration));
        co_await gridlock::nextFrame();
    }
    // The loop leaves before writing its last step, so the exact end angles are set here.
    SetEuler(finalRotation);
}

gridlock::Routine CameraController::FovAnimation(std::function<void()> action) {
    float t = 0.f;
    const Ease::IEasingFunction* backOut = Ease::GetFunction(Ease::Type::BackOut);
    co_await gridlock::nextFrame();
    while (true) {
        t += gridlock::Time::deltaTime();
        if (t >= 1.5f) break;
        // BackOut rises past 1 before it settles, so the angle goes a little beyond 50 degrees and
        // comes back.
        if (mainCamera) mainCamera->setFieldOfView(45.f + 5.f * backOut->Interpolate(t / 1.5f));
        co_await gridlock::nextFrame();
    }
    if (mainCamera) mainCamera->setFieldOfView(50.f);
    if (action) action();
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] {
    CameraController::instance.reset();
    CameraController::mainCamera.reset();
    CameraController::hfov = 0.f;
});
}  // namespace

}  // namespace Kestrel
