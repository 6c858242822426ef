/*
 * Parses hex colour text into float channels, refusing a wrong length, a missing # or a non-hex
 * digit.
 */
#include "platform/core/color_text.h"

#include <cstdint>

namespace gridlock {

std::optional<Color> parseColorText(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Alpha starts at 255, so the short form is opaque.
    std::uint32_t bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        std::uint32_t byte = 0;
        for (std::size_t j = 1; j <= 2; ++j) {
            char c = text[i + j];
            int digit = c >= '0' && c <= '9'   ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
            if (digit < 0) return std::nullopt;
            byte = byte * 16 + static_cast<std::uint32_t>(digit);
        }
        // In "#FF8000", i = 2 reads "80" as 8 * 16 + 0 = 128 and stores it at index 1, green.
        bytes[i / 2] = byte;
    }
    auto channel = [](std::uint32_t b) { return static_cast<float>(b) / 255.f; };
    return Color(channel(bytes[0]), channel(bytes[1]), channel(bytes[2]), channel(bytes[3]));
}

}  // namespace gridlock
