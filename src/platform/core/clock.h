#pragma once
// Where the frame loop gets its time from. The engine samples its clock once per frame.

#include <chrono>
#include <cstdint>

namespace gridlock {

class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since some fixed point. Called once when the engine starts and once per frame.
    virtual double sample() = 0;
};

// Wall-clock time.
class SystemClock final : public Clock {
  public:
    double sample() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
};

// Advances by exactly one frame delta per sample: the first sample reads 0, the n-th n * delta.
// Headless runs and tests use it so that every run sees the same frame times.
class ExactClock final : public Clock {
  public:
    explicit ExactClock(double frameDelta = 1.0 / 60.0) : frameDelta_(frameDelta) {}
    double sample() override { return static_cast<double>(samples_++) * frameDelta_; }
    double frameDelta() const { return frameDelta_; }

  private:
    double frameDelta_;
    std::uint64_t samples_ = 0;
};

}  // namespace gridlock
