#pragma once
// Builds WAV files byte by byte, so that tests can make exactly the header they need.

#include <cstdint>
#include <string>
#include <vector>

namespace gridlock::testwav {

inline void put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

inline void put32(std::string& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

struct Format {
    std::uint16_t tag = 1;
    std::uint16_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint16_t bits = 16;
    // 0 means "what the fields above imply".
    std::uint16_t blockAlign = 0;
    std::uint32_t byteRate = 0;
};

// The body of a plain 16-byte fmt chunk.
inline std::string fmtBody(const Format& f) {
    std::uint16_t align =
        f.blockAlign ? f.blockAlign : static_cast<std::uint16_t>(f.channels * f.bits / 8);
    std::string out;
    put16(out, f.tag);
    put16(out, f.channels);
    put32(out, f.rate);
    put32(out, f.byteRate ? f.byteRate : f.rate * align);
    put16(out, align);
    put16(out, f.bits);
    return out;
}

// The body of a 40-byte extensible fmt chunk carrying `subTag` in its sub-format.
inline std::string extensibleFmtBody(Format f, std::uint16_t subTag) {
    f.tag = 0xFFFE;
    std::string out = fmtBody(f);
    put16(out, 22);                         // extra bytes
    put16(out, f.bits);                     // valid bits
    put32(out, f.channels == 2 ? 3u : 4u);  // speaker mask
    put16(out, subTag);
    const unsigned char tail[] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                  0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
    out.append(reinterpret_cast<const char*>(tail), sizeof tail);
    return out;
}

// id, size, body and the pad byte an odd body needs.
inline std::string chunk(const std::string& id, const std::string& body, bool pad = true) {
    std::string out = id;
    put32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
    if (pad && body.size() % 2 == 1) out += '\0';
    return out;
}

inline std::string riff(const std::string& chunks, const std::string& form = "WAVE") {
    std::string out = "RIFF";
    put32(out, static_cast<std::uint32_t>(4 + chunks.size()));
    return out + form + chunks;
}

inline std::string samples16(const std::vector<std::int16_t>& samples) {
    std::string out;
    for (std::int16_t s : samples)
        put16(out, static_cast<std::uint16_t>(s));
    return out;
}

// A complete, valid 16-bit file.
inline std::string wav16(const std::vector<std::int16_t>& samples, std::uint16_t channels = 1,
                         std::uint32_t rate = 22050) {
    Format f;
    f.channels = channels;
    f.rate = rate;
    return riff(chunk("fmt ", fmtBody(f)) + chunk("data", samples16(samples)));
}

}  // namespace gridlock::testwav
