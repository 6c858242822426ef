#pragma once
// The screen settings every start-up object applies when it is created: the target frame rate
// and how long the screen may stay idle before it sleeps.

namespace Kestrel {

// The value is the frame rate.
enum class AllowedFrameRates : int { Rate30 = 30, Rate60 = 60, Rate90 = 90, Rate120 = 120 };

struct ScreenSettings {
    AllowedFrameRates defaultFrameRate = AllowedFrameRates::Rate60;
    int sleepTimeout = -1;  // -1: the screen never sleeps

    // Hands both values to the platform.
    void Initialise() const;
};

}  // namespace Kestrel
