// The UTF-8 check the save codec runs on every text, against the decoder that turns texts into
// UTF-16: both must take exactly the same byte sequences as valid.

#include <gtest/gtest.h>

#include <string>

#include "framework/save/utf8.h"

namespace Kestrel {
namespace {

// Valid by the decoder: every sequence decodes, back to back, to the end.
bool decodesWhole(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        char32_t codePoint = 0;
        std::size_t length = utf8_detail::decode(text, pos, codePoint);
        if (length == 0) return false;
        pos += length;
    }
    return true;
}

TEST(Utf8Check, AgreesWithTheDecoderOnEverySequenceOfUpToThreeBytes) {
    std::string text(3, '\0');
    for (std::uint32_t bits = 0; bits < (1u << 24); ++bits) {
        text[0] = static_cast<char>(bits >> 16);
        text[1] = static_cast<char>(bits >> 8);
        text[2] = static_cast<char>(bits);
        const bool valid = findInvalidUtf8(text) == std::string_view::npos;
        ASSERT_EQ(valid, decodesWhole(text)) << std::hex << bits;
        // The same bytes at the end of a long ASCII run, where the check takes words at a time.
        if ((bits & 0xFFF) == 0x123) {
            const std::string padded = std::string(37, 'a') + text;
            ASSERT_EQ(findInvalidUtf8(padded) == std::string_view::npos, valid) << std::hex << bits;
        }
    }
}

TEST(Utf8Check, AgreesWithTheDecoderOnFourByteSequences) {
    const unsigned char tails[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F,
                                   0xA0, 0xBF, 0xC0, 0xE0, 0xF0, 0xFF};
    std::string text(4, '\0');
    for (unsigned lead = 0xE0; lead <= 0xFF; ++lead) {
        for (unsigned second = 0; second < 256; ++second) {
            for (unsigned char third : tails) {
                for (unsigned char fourth : tails) {
                    text[0] = static_cast<char>(lead);
                    text[1] = static_cast<char>(second);
                    text[2] = static_cast<char>(third);
                    text[3] = static_cast<char>(fourth);
                    ASSERT_EQ(findInvalidUtf8(text) == std::string_view::npos, decodesWhole(text))
                        << std::hex << lead << " " << second << " " << unsigned(third) << " "
                        << unsigned(fourth);
                }
            }
        }
    }
}

TEST(Utf8Check, ReportsTheFirstBadByte) {
    const std::string ascii(70, 'x');
    EXPECT_EQ(findInvalidUtf8(ascii), std::string_view::npos);
    EXPECT_EQ(findInvalidUtf8(ascii + "\xC3\xA9" + ascii), std::string_view::npos);
    EXPECT_EQ(findInvalidUtf8(ascii + "\xFF" + ascii), 70u);
    EXPECT_EQ(findInvalidUtf8(ascii + "\xE2\x82"), 70u) << "cut short at the end";
    EXPECT_EQ(findInvalidUtf8("ab\xF0\x9F\x98\x80" + ascii + "\xC0\x80"), 76u);
}

}  // namespace
}  // namespace Kestrel
