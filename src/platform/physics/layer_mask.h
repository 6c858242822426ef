#pragma once
// Layer masks for the physics layer matrix and queries: bit n stands for layer n (0..31).

#include <cstdint>

namespace gridlock {

using LayerMask = std::uint32_t;

constexpr LayerMask kAllLayers = 0xffffffffu;

// The bit of one layer; layers outside 0..31 have none.
constexpr LayerMask layerBit(int layer) {
    return layer >= 0 && layer < 32 ? LayerMask{1} << layer : LayerMask{0};
}

}  // namespace gridlock
