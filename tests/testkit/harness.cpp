/*
 * Drives an engine by hand, so that a test decides when each frame runs. Seconds are turned into
 * whole frames, and pointer calls only queue events, which take effect when a frame is stepped.
 * Those calls share one last position, whatever the pointer id, and drag and up events take their
 * movement from it.
 */
#include "testkit/harness.h"

#include <cmath>

#include "platform/core/random.h"
#include "platform/core/time.h"

namespace gridlock::testkit {

Harness::Harness(double frameDelta) : frameDelta_(frameDelta) {
    Screen::reset();
    // The fixed seed is set before the engine is built, so whatever draws from the global
    // generator gets the same sequence in each run.
    Random::global().setSeed(12345);
    engine_ = std::make_unique<Engine>(std::make_unique<ExactClock>(frameDelta));
}

Harness::~Harness() {
    engine_.reset();
}

void Harness::frames(int count) {
    for (int i = 0; i < count; ++i)
        engine_->frame();
}

void Harness::seconds(double s) {
    // Rounds up to whole frames: 1.05 s at 1/60 gives 63. The small subtraction keeps a division
    // error just above a whole number from adding a frame.
    int count = static_cast<int>(std::ceil(s / frameDelta_ - 1e-9));
    frames(count);
}

void Harness::pointerDown(glm::vec2 p, int pointerId) {
    engine_->pushPointerEvent({PointerPhase::Down, pointerId, p, {0.f, 0.f}});
    lastPointer_ = p;
}

void Harness::pointerDrag(glm::vec2 p, int pointerId) {
    engine_->pushPointerEvent({PointerPhase::Drag, pointerId, p, p - lastPointer_});
    lastPointer_ = p;
}

void Harness::pointerUp(glm::vec2 p, int pointerId) {
    engine_->pushPointerEvent({PointerPhase::Up, pointerId, p, p - lastPointer_});
    lastPointer_ = p;
}

void Harness::tap(glm::vec2 p) {
    pointerDown(p);
    frames(1);
    pointerUp(p);
    frames(1);
}

}  // namespace gridlock::testkit
