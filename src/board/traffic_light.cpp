/*
 * Keeps a traffic light lively: on timers it may grey out one lamp for a second or play a slight
 * turn, and a tap plays its own turn. onFrame and Tap share the tap timestamp, so a recent tap
 * also holds back the idle turn.
 */
#include "board/traffic_light.h"

#include "platform/core/random.h"
#include "platform/core/time.h"
#include "tween/tween.h"

namespace Kestrel {

using gridlock::Ref;
using gridlock::SceneObject;

TrafficLight::TrafficLight()
    : slightRotationTrigger(gridlock::Animator::stringToHash("Slight Rotation Trigger")),
      tapRotationTrigger(gridlock::Animator::stringToHash("Tap Rotation Trigger")) {}

void TrafficLight::onCreated() {
    // Creation counts as a tap, so taps in the first 2 s are ignored.
    lastTimeLightFlicked = lastTimeSlightRotation = lastTimeTap = gridlock::Time::time();
}

void TrafficLight::Flicker(const Ref<SceneObject>& colored, const Ref<SceneObject>& gray) {
    if (colored) colored->setActive(false);
    if (gray) gray->setActive(true);
    Tween::DelayedCall(1.f, [colored, gray] {
        if (colored) colored->setActive(true);
        if (gray) gray->setActive(false);
    });
}

void TrafficLight::onFrame() {
    const double now = gridlock::Time::time();
    gridlock::Random& random = gridlock::Random::global();
    if (now - lastTimeLightFlicked >= 5.0) {
        lastTimeLightFlicked = now;
        if (random.value() <= 0.5f) {
            // The second test draws a fresh number: with uniform draws from 0 to 1, top gets 34%,
            // bottom 0.66 * 0.33 = 22% and middle 44%.
            if (random.value() > 0.66f)
                Flicker(topColoredLight, topGrayLight);
            else if (random.value() <= 0.33f)
                Flicker(bottomColoredLight, bottomGrayLight);
            else
                Flicker(middleColoredLight, middleGrayLight);
        }
    }
    // A tap delays the turn without restarting its timer: with the last draw at 0 s and a tap at 9
    // s, the next draw comes at 11 s.
    if (now - lastTimeSlightRotation >= 10.0 && now - lastTimeTap >= 2.0) {
        lastTimeSlightRotation = now;
        if (random.value() <= 0.5f && animator) animator->setTrigger(slightRotationTrigger);
    }
}

void TrafficLight::Tap() {
    const double now = gridlock::Time::time();
    if (now - lastTimeTap < 2.0) return;
    lastTimeTap = now;
    if (animator) animator->setTrigger(tapRotationTrigger);
}

}  // namespace Kestrel
