#pragma once
// Writing and reading 8-bit RGBA PNG files, top row first.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Kestrel::pictures {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // 4 bytes a pixel, top row first
};

// False when the file could not be written.
bool writePngFile(const std::string& path, const RgbaImage& image);
// The decoded picture, or nothing with the reason in `error`.
std::optional<RgbaImage> readPngFile(const std::string& path, std::string& error);

}  // namespace Kestrel::pictures
