#pragma once
// Short amount texts for display: 999, 1.5K, 12.3K, 123K, 25.5M, 2.15B.

#include <array>
#include <cstdint>
#include <string>

namespace Kestrel {

class CurrenciesHelper {
  public:
    CurrenciesHelper() = delete;

    // Suffix by the number of thousands-steps taken off the value.
    static constexpr std::array<const char*, 6> DIGITS = {"", "K", "M", "B", "T", "Qa"};

    // Values below 1000 (negative ones included) come out as the plain integer. Larger ones
    // are divided by 1000 until below 1000 and written with up to three significant figures
    // and the suffix, trailing zeros dropped; 32-bit float arithmetic throughout.
    static std::string Format(std::int32_t value);
    // DIGITS[index], or "" outside the table.
    static std::string GetDigits(int index);
};

}  // namespace Kestrel
