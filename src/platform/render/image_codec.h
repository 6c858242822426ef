#pragma once
// Reading and writing picture files (stb_image, stb_image_write). Rows in memory run
// bottom to top, as in Texture.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/io/result.h"

namespace gridlock {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // 4 bytes a pixel, bottom row first
};

// Fails with the path and the reason when the file is missing or not a picture.
Result<DecodedImage> decodeImageFile(const std::string& path);
// Writes 4-byte RGBA pixels (bottom row first) as a PNG.
Result<void> writePng(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba);

}  // namespace gridlock
