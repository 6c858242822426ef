/*
 * Eases the part's local Euler angles from one step's target to the next, one update a frame, then
 * puts back the angles it started from and clears the caller's flag.
 */
#include "board/tilt_routine.h"

#include "platform/core/time.h"
#include "tween/ease.h"

namespace Kestrel {

gridlock::Routine TiltRoutine(gridlock::Transform& part, TiltParameters p,
                              const std::vector<CollisionData>& steps,
                              const gridlock::Transform& owner, bool& isTilting) {
    const glm::vec3 euler = part.localEulerAngles();
    glm::vec3 initialRotation = euler;
    for (const CollisionData& step : steps) {
        glm::quat r =
            gridlock::Transform::fromEuler({0.f, owner.eulerAngles().y + p.yawOffset, 0.f});
        glm::vec3 finalRotation =
            r * glm::vec3(p.xRotation, 0.f, p.zRotation) * step.Offset() + p.rest;
        const Ease::IEasingFunction* ease = Ease::GetFunction(step.EaseFunction());
        float time = 0.f;
        co_await gridlock::nextFrame();
        glm::vec3 last = initialRotation;
        while (true) {
            time += gridlock::Time::deltaTime();
            last = initialRotation +
                   (finalRotation - initialRotation) * ease->Interpolate(time / step.Duration());
            part.setLocalEulerAngles(last);
            if (time >= step.Duration()) break;
            co_await gridlock::nextFrame();
        }
        // The next step starts from the angles last shown, not from the target, so a final frame
        // that runs past the duration causes no jump.
        initialRotation = last;
    }
    // The last step may end away from rest, so the saved angles are restored exactly.
    part.setLocalEulerAngles(euler);
    isTilting = false;
}

}  // namespace Kestrel
