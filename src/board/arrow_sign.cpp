/*
 * Plays a sign's animations by setting animator triggers: taps step the top arrows through four
 * triggers in turn, and a frame timer sometimes moves a lower arrow. Creation starts both clocks,
 * so a tap in the first two seconds does nothing.
 */
#include "board/arrow_sign.h"

#include "platform/core/random.h"
#include "platform/core/time.h"

namespace Kestrel {

using gridlock::Animator;

ArrowSign::ArrowSign()
    : bottomArrowTrigger(Animator::stringToHash("Bottom Arrow Trigger")),
      middleArrowTrigger(Animator::stringToHash("Middle Arrow Trigger")),
      topArrowTriggers{Animator::stringToHash("Top Arrow First Trigger"),
                       Animator::stringToHash("Top Arrow Second Trigger"),
                       Animator::stringToHash("Top Arrow Third Trigger"),
                       Animator::stringToHash("Top Arrow Fourth Trigger")} {}

void ArrowSign::onCreated() {
    arrowState = 0;
    lastTime = lastTimeBottomArrows = gridlock::Time::time();
}

void ArrowSign::onFrame() {
    const double now = gridlock::Time::time();
    if (now - lastTimeBottomArrows < 30.0) return;
    lastTimeBottomArrows = now;
    gridlock::Random& random = gridlock::Random::global();
    // Two separate draws: about half of the 30-second rounds play nothing, and the others split
    // evenly between the two arrows.
    if (random.value() > 0.5f || !animator) return;
    animator->setTrigger(random.value() <= 0.5f ? middleArrowTrigger : bottomArrowTrigger);
}

void ArrowSign::Tap() {
    const double now = gridlock::Time::time();
    // arrowState is already the next step here: one second must pass after the first and second
    // animations, two after the others.
    const double cooldown = (arrowState == 1 || arrowState == 2) ? 1.0 : 2.0;
    if (now - lastTime < cooldown) return;
    lastTime = now;
    if (animator) animator->setTrigger(topArrowTriggers[arrowState]);
    arrowState = (arrowState + 1) % 4;
}

}  // namespace Kestrel
