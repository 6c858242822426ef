#include "png_file.h"

// The engine layer compiles stb into its own libraries; static copies here keep the tool's
// symbols from clashing with those when both end up in one program.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace Kestrel::pictures {

bool writePngFile(const std::string& path, const RgbaImage& image) {
    stbi_write_png_compression_level = 9;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                          image.width * 4) != 0;
}

std::optional<RgbaImage> readPngFile(const std::string& path, std::string& error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (data == nullptr) {
        error = stbi_failure_reason();
        return std::nullopt;
    }
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(data, data + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace Kestrel::pictures
