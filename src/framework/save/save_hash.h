#pragma once
// The 32-bit key under which a save object's state is stored: a hash of its unique name.
// Stored hashes must keep matching names across versions, so this is fixed for good: two
// interleaved times-33 XOR chains over the name's UTF-16 code units, stopping at the first
// zero unit, combined with a fixed odd multiplier. All arithmetic wraps modulo 2^32.

#include <cstdint>
#include <string_view>

#include "framework/save/utf8.h"

namespace Kestrel {

inline std::int32_t saveNameHash(std::string_view uniqueName) {
    const std::u16string units = utf8ToUtf16(uniqueName);
    std::uint32_t h1 = 5381;
    std::uint32_t h2 = 5381;
    for (std::size_t i = 0; i < units.size(); i += 2) {
        if (units[i] == 0) break;
        h1 = (h1 * 33u) ^ units[i];
        if (i + 1 >= units.size() || units[i + 1] == 0) break;
        h2 = (h2 * 33u) ^ units[i + 1];
    }
    return static_cast<std::int32_t>(h1 + h2 * 1566083941u);
}

}  // namespace Kestrel
