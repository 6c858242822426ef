#pragma once
// Runs an engine headless on the exact clock for tests: step frames or seconds, send
// pointer events, capture log lines.

#include <memory>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"

namespace gridlock::testkit {

class Harness {
  public:
    static constexpr double kFrameDelta = 1.0 / 60.0;

    explicit Harness(double frameDelta = kFrameDelta);
    ~Harness();

    Engine& engine() { return *engine_; }
    LogCapture& log() { return log_; }
    double frameDelta() const { return frameDelta_; }

    void frames(int count = 1);
    // Enough frames for the clock to advance by at least this many seconds.
    void seconds(double s);
    // Frames until the condition holds; false if it did not within the limit.
    template <class Pred>
    bool framesUntil(Pred pred, int limit = 6000) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            frames(1);
        }
        return pred();
    }

    // Pointer events are queued and routed in the next frame.
    void pointerDown(glm::vec2 p, int pointerId = 0);
    void pointerDrag(glm::vec2 p, int pointerId = 0);
    void pointerUp(glm::vec2 p, int pointerId = 0);
    void tap(glm::vec2 p);  // down, a frame, up, a frame

  private:
    double frameDelta_;
    LogCapture log_;
    std::unique_ptr<Engine> engine_;
    glm::vec2 lastPointer_{0.f};
};

}  // namespace gridlock::testkit
