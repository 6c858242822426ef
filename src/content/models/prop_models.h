#pragma once
// The tappable props of the surroundings. Each stands on y = 0 at its object's origin, faces
// -z (towards the camera) before turning, sits on layer 13 with a solid box collider for
// taps, and has an animator fired by the trigger names its prop component uses.

#include "content/models/environment_model.h"
#include "content/models/scenery_pieces.h"

namespace Kestrel::Models {

// Arrow sign triggers.
inline constexpr const char* kBottomArrowTrigger = "Bottom Arrow Trigger";
inline constexpr const char* kMiddleArrowTrigger = "Middle Arrow Trigger";
inline constexpr const char* kTopArrowTriggers[4] = {
    "Top Arrow First Trigger", "Top Arrow Second Trigger", "Top Arrow Third Trigger",
    "Top Arrow Fourth Trigger"};
// Building sign trigger.
inline constexpr const char* kHasFallenTrigger = "Has Fallen Trigger";
// Traffic light triggers.
inline constexpr const char* kSlightRotationTrigger = "Slight Rotation Trigger";
inline constexpr const char* kTapRotationTrigger = "Tap Rotation Trigger";

// A post with three arrow signs: the top arrow turns a quarter (clockwise as seen) on each of
// its four triggers, the middle one spins, the bottom pair nudges sideways.
ArrowSignModel buildArrowSign(gridlock::Transform& parent, glm::vec3 position, float yawDegrees,
                              const EnvironmentLook& look);

// A roof sign over a shop front of the given footprint; the sign tips back onto the roof and
// stays there. The shop itself is part of the object (and of its collider).
BuildingSignModel buildBuildingSign(gridlock::Transform& parent, glm::vec3 position,
                                    float yawDegrees, glm::vec2 footprint,
                                    const EnvironmentLook& look);

// A traffic light on a pole: red, yellow and green lamps lit, their dark twins hidden.
TrafficLightModel buildTrafficLight(gridlock::Transform& parent, glm::vec3 position,
                                    float yawDegrees);

}  // namespace Kestrel::Models
