/*
 * Stores keyframes in time order and samples them as a piecewise curve. The constructor sorts the
 * keys and addKey inserts in place, and evaluate depends on that order for its binary search. The
 * linear and eased factories only choose tangents for two keys.
 */
#include "platform/core/curve.h"

#include <algorithm>

namespace gridlock {

Curve::Curve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::easeInOut(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0.f, 0.f}, {t1, v1, 0.f, 0.f}});
}

void Curve::addKey(Keyframe key) {
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, key);
}

float Curve::evaluate(float time) const {
    if (keys_.empty()) return 0.f;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The end checks above guarantee a later key and a key before it. With keys at 0, 1, 1 and 2,
    // time 1 selects the segment from the second key at 1, so duplicates make a jump to the later
    // one.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float dt = b.time - a.time;
    if (dt <= 0.f) return b.value;
    float s = (time - a.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    // Hermite basis; tangents are slopes per second, so they scale with the segment length.
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

}  // namespace gridlock
