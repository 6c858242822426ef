#pragma once
// A seedable random source with the same sequence on every platform (xoshiro256**,
// seeded through splitmix64). The global source is what game code draws from; tests and
// `--seed` set its seed.

#include <cstdint>

namespace gridlock {

class Random {
  public:
    explicit Random(std::uint64_t seed = 0x9e3779b97f4a7c15ull) { setSeed(seed); }
    void setSeed(std::uint64_t seed);

    std::uint64_t next();
    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    float value();

    static Random& global();

  private:
    std::uint64_t s_[4];
};

}  // namespace gridlock
