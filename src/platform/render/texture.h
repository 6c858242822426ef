#pragma once
// Pictures in memory: RGBA8 (or one 8-bit channel) pixels, row 0 at the BOTTOM (the GL
// convention, so that uv (0, 0) is the lower-left corner, like screen points). Loading a
// file that is missing or unreadable logs the path and the reason and gives the shared
// magenta placeholder, so a broken picture is obvious on screen and never fatal.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/camera.h"
#include "platform/core/color.h"
#include "platform/render/gpu_resource.h"

namespace gridlock {

enum class TextureFormat { Rgba8, R8 };
enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Clamp, Repeat };

class Texture : public GpuResource {
  public:
    Texture(int width, int height, TextureFormat format = TextureFormat::Rgba8);

    // A picture file (PNG, JPEG...), or the placeholder when it cannot be read.
    static std::shared_ptr<Texture> load(const std::string& path);
    // Shared 1 x 1 textures.
    static const std::shared_ptr<Texture>& white();
    static const std::shared_ptr<Texture>& placeholder();  // magenta
    static std::shared_ptr<Texture> solid(Color color, int width = 1, int height = 1);

    int width() const { return width_; }
    int height() const { return height_; }
    TextureFormat format() const { return format_; }
    int channels() const { return format_ == TextureFormat::Rgba8 ? 4 : 1; }
    bool isPlaceholder() const { return placeholder_; }
    virtual bool isRenderTexture() const { return false; }

    TextureFilter filter() const { return filter_; }
    void setFilter(TextureFilter f) {
        filter_ = f;
        markChanged();
    }
    TextureWrap wrap() const { return wrap_; }
    void setWrap(TextureWrap w) {
        wrap_ = w;
        markChanged();
    }

    // Rows bottom to top, `channels()` bytes a pixel. Call markChanged() after writing.
    std::vector<std::uint8_t>& pixels() { return pixels_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    // Out-of-range coordinates are ignored (set) or read as clear (get).
    void setPixel(int x, int y, Color c);
    Color pixel(int x, int y) const;
    void fill(Color c);

  protected:
    bool placeholder_ = false;

  private:
    int width_;
    int height_;
    TextureFormat format_;
    TextureFilter filter_ = TextureFilter::Linear;
    TextureWrap wrap_ = TextureWrap::Clamp;
    std::vector<std::uint8_t> pixels_;
};

// A texture a camera draws into (set it as the camera's target texture). Its pixels are on
// the GPU; Renderer::readPixels fetches them.
class RenderTexture final : public Texture, public RenderTarget {
  public:
    // depthBits: 0 (no depth buffer), 16 or 24.
    RenderTexture(int width, int height, int depthBits = 24);

    int width() const override { return Texture::width(); }
    int height() const override { return Texture::height(); }
    int depthBits() const { return depthBits_; }
    bool isRenderTexture() const override { return true; }

  private:
    int depthBits_;
};

}  // namespace gridlock
