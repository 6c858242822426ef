#pragma once
// The frame's clock, sampled once at the start of each frame. Scaled values follow the
// time scale (0 freezes them); unscaled values do not. Inside a physics step deltaTime()
// reads the fixed step, as step code expects.

#include <cstdint>

namespace gridlock {

class Time {
  public:
    static constexpr float kFixedDeltaTime = 0.02f;
    static constexpr float kMaximumDeltaTime = 1.f / 3.f;  // longer frames count as this long
    static constexpr int kMaxPhysicsStepsPerFrame = 8;

    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    // The fixed step measured in unscaled seconds.
    static float fixedUnscaledDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);  // negative values are refused
    static double time();                   // scaled seconds since start
    static double unscaledTime();           // unscaled seconds since start
    static double realtimeSinceStartup();   // the clock itself, not capped
    static std::uint64_t frameCount();      // frames started so far; 1 during the first frame
    static bool inPhysicsStep();
};

}  // namespace gridlock
