#pragma once
// Small edits on byte strings for building damaged or rearranged save files in tests.

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace Kestrel::testing {

using Bytes = std::vector<std::uint8_t>;

// Overwrites bytes at offset.
inline Bytes patched(Bytes bytes, std::size_t offset, std::initializer_list<std::uint8_t> with) {
    std::size_t i = offset;
    for (std::uint8_t b : with)
        bytes.at(i++) = b;
    return bytes;
}

// Replaces count bytes at offset with others (of any length).
inline Bytes replaced(Bytes bytes, std::size_t offset, std::size_t count,
                      std::initializer_list<std::uint8_t> with) {
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
                bytes.begin() + static_cast<std::ptrdiff_t>(offset + count));
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(offset), with);
    return bytes;
}

// Builds a stream record by record.
class StreamBytes {
  public:
    StreamBytes& u8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    StreamBytes& i32(std::int32_t v) {
        auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            u8(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    StreamBytes& u64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i)
            u8(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    StreamBytes& f32(float v) { return i32(std::bit_cast<std::int32_t>(v)); }
    StreamBytes& text(std::string_view s) {
        auto length = static_cast<std::uint32_t>(s.size());
        while (length >= 0x80) {
            u8(static_cast<std::uint8_t>(length | 0x80));
            length >>= 7;
        }
        u8(static_cast<std::uint8_t>(length));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    const Bytes& bytes() const { return bytes_; }

  private:
    Bytes bytes_;
};

}  // namespace Kestrel::testing
