#pragma once
// A keyframed curve: values at times, joined by cubic Hermite segments whose slopes are
// the keys' tangents (the usual animation-curve model). Outside the first and last key
// the curve holds the end values.

#include <vector>

namespace gridlock {

struct Keyframe {
    float time = 0.f;
    float value = 0.f;
    float inTangent = 0.f;   // slope arriving at this key
    float outTangent = 0.f;  // slope leaving this key
};

class Curve {
  public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    // A straight line from (t0, v0) to (t1, v1) with matching tangents.
    static Curve linear(float t0, float v0, float t1, float v1);
    // A flat-ended S from (t0, v0) to (t1, v1): both tangents zero.
    static Curve easeInOut(float t0, float v0, float t1, float v1);

    float evaluate(float time) const;
    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    void addKey(Keyframe key);  // kept sorted by time

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace gridlock
