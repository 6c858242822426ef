#pragma once
// A keyframed animation: tracks that drive the local position, rotation (Euler degrees) or
// scale of the animated object or of a descendant named by a path ("Body/Wheel").

#include <string>
#include <vector>

#include "platform/core/curve.h"

namespace gridlock {

enum class AnimatedProperty { Position, Rotation, Scale };

struct AnimationTrack {
    std::string path;  // empty: the animated object itself
    AnimatedProperty property = AnimatedProperty::Position;
    Curve x, y, z;  // an empty curve leaves that axis as it is
};

struct AnimationClip {
    std::string name;
    float length = 1.f;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

}  // namespace gridlock
