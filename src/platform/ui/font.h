#pragma once
// A TrueType font (stb_truetype). Glyphs are rasterised on first use as signed distance
// fields into one shared atlas texture, at one base size, and drawn at any size. A font
// file that is missing or unreadable is logged with its path; the font then stays invalid
// and texts drawn with it show magenta boxes.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace gridlock {

class Texture;

struct Glyph {
    float advance = 0.f;     // at the base size, pixels
    glm::vec2 quadMin{0.f};  // offsets from the pen on the baseline, y up
    glm::vec2 quadMax{0.f};
    glm::vec2 uvMin{0.f}, uvMax{0.f};
    bool visible = false;  // has pixels (a space has none)
};

class Font {
  public:
    static constexpr float kBaseSize = 48.f;

    static std::shared_ptr<Font> load(const std::string& path);
    // DejaVu Sans from the asset folder, loaded once.
    static const std::shared_ptr<Font>& defaultFont();

    ~Font();
    bool valid() const { return valid_; }
    const std::string& path() const { return path_; }

    const Glyph& glyph(char32_t codepoint);
    float kerning(char32_t left, char32_t right) const;  // at the base size
    // Vertical metrics at the base size (descent is negative).
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }

  private:
    Font() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    bool valid_ = false;
    float ascent_ = kBaseSize * 0.76f, descent_ = -kBaseSize * 0.24f, lineGap_ = 0.f;
    std::shared_ptr<Texture> atlas_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    // Shelf packing of the atlas.
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string decodeUtf8(const std::string& text);

}  // namespace gridlock
