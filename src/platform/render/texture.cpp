/*
 * Creates, fills and reads pixel buffers held in main memory. Each Texture owns one tightly packed
 * byte array, and the coordinate methods turn (x, y) into an offset in it using the width and the
 * channel count. Changes to filter, wrap or a whole fill call markChanged(), while single pixel
 * writes leave that to the caller. white() and placeholder() are built on first use and shared, so
 * writing into one alters it for all its users.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/core/log.h"
#include "platform/render/image_codec.h"

namespace gridlock {

namespace {
std::uint8_t toByte(float v) {
    // Clamping comes first so that the cast cannot wrap round; 0.5 becomes 127.5 and rounds to
    // 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}
}  // namespace

// A size of zero or less becomes 1, so there is always at least one pixel. The factors are widened
// before multiplying to keep large sizes from overflowing int.
Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(1, width)), height_(std::max(1, height)), format_(format) {
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) *
                       static_cast<std::size_t>(channels()),
                   0);
}

std::shared_ptr<Texture> Texture::load(const std::string& path) {
    Result<DecodedImage> image = decodeImageFile(path);
    if (!image) {
        Log::error("[Texture]: " + image.error() + "; showing the placeholder");
        return placeholder();
    }
    const DecodedImage& d = image.value();
    auto texture = std::make_shared<Texture>(d.width, d.height);
    // Replaces the zeroed buffer whole, so the decoder's data must be four bytes a pixel for
    // exactly this width and height, bottom row first.
    texture->pixels_ = d.rgba;
    return texture;
}

const std::shared_ptr<Texture>& Texture::white() {
    static const std::shared_ptr<Texture> t = solid(Color::white());
    return t;
}

const std::shared_ptr<Texture>& Texture::placeholder() {
    static const std::shared_ptr<Texture> t = [] {
        auto p = solid(Color(1.f, 0.f, 1.f, 1.f), 4, 4);
        p->placeholder_ = true;
        p->setFilter(TextureFilter::Nearest);
        return p;
    }();
    return t;
}

std::shared_ptr<Texture> Texture::solid(Color color, int width, int height) {
    auto t = std::make_shared<Texture>(width, height);
    t->fill(color);
    return t;
}

// Does not call markChanged(), so a loop can write many pixels and announce them once. In a
// 64-wide RGBA texture, (3, 2) starts at byte (2 * 64 + 3) * 4 = 524.
void Texture::setPixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                     static_cast<std::size_t>(x)) *
                    static_cast<std::size_t>(channels());
    if (format_ == TextureFormat::R8) {
        pixels_[i] = toByte(c.r);
        return;
    }
    pixels_[i] = toByte(c.r);
    pixels_[i + 1] = toByte(c.g);
    pixels_[i + 2] = toByte(c.b);
    pixels_[i + 3] = toByte(c.a);
}

Color Texture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                     static_cast<std::size_t>(x)) *
                    static_cast<std::size_t>(channels());
    auto f = [](std::uint8_t b) { return static_cast<float>(b) / 255.f; };
    // One-channel textures keep only red, so white written to one reads back as opaque red.
    if (format_ == TextureFormat::R8) return {f(pixels_[i]), 0.f, 0.f, 1.f};
    return {f(pixels_[i]), f(pixels_[i + 1]), f(pixels_[i + 2]), f(pixels_[i + 3])};
}

void Texture::fill(Color c) {
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            setPixel(x, y, c);
    markChanged();
}

// Rounds the request to a supported depth: 0 stays 0, 16 or less gives 16, and anything above,
// such as 32, gives 24.
RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Texture(width, height), depthBits_(depthBits == 0 ? 0 : (depthBits <= 16 ? 16 : 24)) {}

}  // namespace gridlock
