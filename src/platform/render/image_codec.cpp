/*
 * Turns picture files into 4-byte pixels and back through the stb libraries, reporting failures as
 * a Result that carries the path. Both directions set stb's flip flag first, because stb works top
 * row first while memory here holds the bottom row first.
 */
#include "platform/render/image_codec.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO_WARNINGS
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "platform/io/files.h"

namespace gridlock {

Result<DecodedImage> decodeImageFile(const std::string& path) {
    // The 64 MiB limit also keeps the size within the int that stb takes.
    Result<std::string> bytes = Files::readAll(path, 64u * 1024u * 1024u);
    if (!bytes) return Failure{"Cannot read picture " + path + ": " + bytes.error()};
    const std::string& data = bytes.value();
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load_thread(1);
    // The final 4 forces RGBA output, whatever channel count the file reports in n.
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(data.data()),
                                            static_cast<int>(data.size()), &w, &h, &n, 4);
    if (!pixels) {
        return Failure{"Cannot read picture " + path + ": " + stbi_failure_reason()};
    }
    DecodedImage image;
    image.width = w;
    image.height = h;
    // Width and height are widened before multiplying so the product cannot overflow int. The copy
    // must come before stb's buffer is freed.
    image.rgba.assign(pixels,
                      pixels + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u);
    stbi_image_free(pixels);
    return image;
}

Result<void> writePng(const std::string& path, int width, int height,
                      const std::vector<std::uint8_t>& rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u)
        return Failure{"Cannot write picture " + path + ": no pixels"};
    stbi_flip_vertically_on_write(1);
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4))
        return Failure{"Cannot write picture " + path + ": " + std::strerror(errno)};
    return {};
}

}  // namespace gridlock
