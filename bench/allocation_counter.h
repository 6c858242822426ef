#pragma once
// Counts heap allocations made through operator new (every form, on every thread), so that a
// benchmark can report how many a frame makes. Linking allocation_counter.cpp into a program
// replaces its global operator new and delete. Allocations that C libraries make with malloc
// are not seen.

#include <cstdint>

namespace gridlock::bench {

std::uint64_t allocationCount();

}  // namespace gridlock::bench
