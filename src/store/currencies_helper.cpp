/*
 * Shortens an amount by counting how often it can be divided by 1000, picking the decimals from
 * the size of what remains and the suffix from the count.
 */
#include "store/currencies_helper.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Kestrel {

namespace {

// Fixed decimals in the current locale's decimal separator.
std::string fixed(float f, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(f));
    return buffer;
}

void dropLast(std::string& s, std::size_t count) {
    s.erase(s.size() - std::min(count, s.size()));
}

}  // namespace

std::string CurrenciesHelper::Format(std::int32_t value) {
    float f = static_cast<float>(value);
    int steps = 0;
    if (value >= 1000) {
        do {
            f /= 1000.f;
            ++steps;
        } while (f >= 1000.f);
    }
    // Below a thousand nothing was divided: the value itself is the text.
    if (steps == 0) return std::to_string(value);

    std::string text;
    if (f >= 100.f) {
        // Rounded down, so 999999 gives 999K where rounding would print 1000K.
        text = fixed(std::floor(f), 0);
    } else if (f >= 10.f) {
        text = fixed(f, 1);
        // Removes the zero together with the separator: 12000 is written 12.0 and becomes 12K.
        if (text.back() == '0') dropLast(text, 2);
    } else {
        text = fixed(f, 2);
        if (text.back() == '0') {
            // 1500 goes from 1.50 to 1.5; 2000 goes from 2.00 to 2.0 and then to 2.
            dropLast(text, 1);
            if (text.back() == '0') dropLast(text, 2);
        }
    }
    return text + GetDigits(steps);
}

std::string CurrenciesHelper::GetDigits(int index) {
    if (index < 0 || index >= static_cast<int>(DIGITS.size())) return "";
    return DIGITS[static_cast<std::size_t>(index)];
}

}  // namespace Kestrel
