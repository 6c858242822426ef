#pragma once
// UTF-8 checks and UTF-16 conversion for save texts: the file stores UTF-8, while name hashes
// are computed over UTF-16 code units.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace Kestrel {

namespace utf8_detail {
// Decodes the sequence at text[pos]. Returns its length in bytes and sets codePoint, or returns 0
// for an invalid sequence (overlong forms, surrogates and values above U+10FFFF included).
inline std::size_t decode(std::string_view text, std::size_t pos, char32_t& codePoint) {
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    std::uint8_t lead = byte(pos);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    std::size_t length = 0;
    char32_t minimum = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() - pos < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        std::uint8_t next = byte(pos + i);
        if ((next & 0xC0u) != 0x80u) return 0;
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    if (codePoint < minimum || codePoint > 0x10FFFF) return 0;
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) return 0;
    return length;
}
}  // namespace utf8_detail

// Byte index of the first invalid UTF-8 sequence, or npos when the whole text is valid.
inline std::size_t findInvalidUtf8(std::string_view text) {
    std::size_t pos = 0;
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    while (pos < text.size()) {
        const std::uint8_t lead = byte(pos);
        if (lead < 0x80) {
            // Most save text is ASCII: 32 or 8 bytes at a time while no byte has its top bit set.
            std::uint64_t words[4];
            if (text.size() - pos >= 32) {
                std::memcpy(words, text.data() + pos, sizeof words);
                if (((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080u) == 0) {
                    pos += 32;
                    continue;
                }
            }
            if (text.size() - pos >= 8) {
                std::memcpy(words, text.data() + pos, 8);
                if ((words[0] & 0x8080808080808080u) == 0) {
                    pos += 8;
                    continue;
                }
            }
            ++pos;
            continue;
        }
        // Two bytes (Latin letters with marks): a lead C2..DF and one continuation.
        if (lead >= 0xC2 && lead <= 0xDF && text.size() - pos >= 2 &&
            (byte(pos + 1) & 0xC0u) == 0x80u) {
            pos += 2;
            continue;
        }
        // The second byte's range depends on the lead (no overlong forms, no surrogates, nothing
        // above U+10FFFF); every further byte is 80..BF.
        std::size_t length = 0;
        std::uint8_t low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        } else {
            return pos;
        }
        if (text.size() - pos < length) return pos;
        if (byte(pos + 1) < low || byte(pos + 1) > high) return pos;
        for (std::size_t i = 2; i < length; ++i) {
            if ((byte(pos + i) & 0xC0u) != 0x80u) return pos;
        }
        pos += length;
    }
    return std::string_view::npos;
}

// UTF-16 code units of a UTF-8 text; characters above U+FFFF become surrogate pairs and each
// byte of an invalid sequence becomes U+FFFD.
inline std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string units;
    units.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t codePoint = 0;
        std::size_t length = utf8_detail::decode(text, pos, codePoint);
        if (length == 0) {
            units.push_back(u'\uFFFD');
            ++pos;
            continue;
        }
        pos += length;
        if (codePoint >= 0x10000) {
            codePoint -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(codePoint));
        }
    }
    return units;
}

}  // namespace Kestrel
