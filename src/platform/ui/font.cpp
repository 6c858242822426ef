/*
 * Loads a TrueType font through stb_truetype and renders glyphs on demand as signed distance
 * fields into one single-channel atlas. Each glyph is cached by codepoint with its advance, quad
 * and texture coordinates, measured in pixels at the base size. A font that fails to load is still
 * returned, and then serves placeholder boxes. The UTF-8 decoder at the end yields codepoints of
 * the kind that the glyph and kerning lookups take.
 */
#include "platform/ui/font.h"

#include <algorithm>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "platform/core/asset_folder.h"
#include "platform/core/log.h"
#include "platform/io/files.h"
#include "platform/render/texture.h"

namespace gridlock {

namespace {
constexpr int kAtlasSize = 1024;
constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 128;
// Distance values fall by 128 / 6, about 21.3, per pixel, so they go from 128 on the outline to 0
// just where the padding ends. A change to the padding carries over by itself.
constexpr float kDistanceScale = 128.f / static_cast<float>(kPadding);
}  // namespace

struct Font::Impl {
    // The font info points into these bytes, so they must stay unchanged and in place as long as
    // it is used.
    std::string bytes;
    stbtt_fontinfo info{};
    float scale = 1.f;
};

// Defined here because Impl is a complete type only in this file.
Font::~Font() = default;

// Never returns null. The valid flag is set last, after the metrics and the font data are in
// place, so an early return leaves a placeholder font.
std::shared_ptr<Font> Font::load(const std::string& path) {
    std::shared_ptr<Font> font(new Font());
    font->path_ = path;
    font->atlas_ = std::make_shared<Texture>(kAtlasSize, kAtlasSize, TextureFormat::R8);
    Result<std::string> bytes = Files::readAll(path, 64u * 1024u * 1024u);
    if (!bytes) {
        Log::error("[Font]: Cannot read font " + path + ": " + bytes.error() +
                   "; texts show placeholder boxes");
        return font;
    }
    auto impl = std::make_unique<Impl>();
    // Moved to its final place before the data pointer is taken, since moving a string can change
    // the address of its characters.
    impl->bytes = std::move(bytes).value();
    const auto* data = reinterpret_cast<const unsigned char*>(impl->bytes.data());
    int offset = stbtt_GetFontOffsetForIndex(data, 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, data, offset)) {
        Log::error("[Font]: Cannot read font " + path +
                   ": not a TrueType font; texts show placeholder boxes");
        return font;
    }
    // Scales by the em square: a font with 2048 units per em gets kBaseSize / 2048. The descent
    // below usually comes out negative, as it lies under the baseline.
    impl->scale = stbtt_ScaleForMappingEmToPixels(&impl->info, kBaseSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * impl->scale;
    font->descent_ = static_cast<float>(descent) * impl->scale;
    font->lineGap_ = static_cast<float>(gap) * impl->scale;
    font->impl_ = std::move(impl);
    font->valid_ = true;
    return font;
}

// Loaded on the first call and kept; a failed load is not tried again.
const std::shared_ptr<Font>& Font::defaultFont() {
    static const std::shared_ptr<Font> font = load(AssetFolder::path("fonts/DejaVuSans.ttf"));
    return font;
}

float Font::kerning(char32_t left, char32_t right) const {
    if (!valid_) return 0.f;
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           impl_->scale;
}

// Results without a picture are cached as well, so a full atlas is reported once per codepoint,
// not on each lookup.
const Glyph& Font::glyph(char32_t codepoint) {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    Glyph g;
    if (!valid_) {
        // Placeholder boxes, so that a missing font is obvious but the layout still works.
        g.advance = kBaseSize * 0.6f;
        g.visible = codepoint != U' ';
        g.quadMin = {kBaseSize * 0.05f, 0.f};
        g.quadMax = {kBaseSize * 0.55f, kBaseSize * 0.7f};
        g.uvMin = glm::vec2(0.f);
        g.uvMax = glm::vec2(1.f);
        return glyphs_.emplace(codepoint, g).first->second;
    }
    int cp = static_cast<int>(codepoint);
    // A missing character borrows the picture of U+FFFD but is cached under its own codepoint.
    // Space is exempt, so it never turns into a replacement mark.
    if (stbtt_FindGlyphIndex(&impl_->info, cp) == 0 && codepoint != U' ') cp = 0xFFFD;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&impl_->info, cp, &advance, &bearing);
    g.advance = static_cast<float>(advance) * impl_->scale;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&impl_->info, impl_->scale, cp, kPadding, kOnEdge,
                                               kDistanceScale, &w, &h, &xoff, &yoff);
    // Glyphs without an outline, such as a space, give no bitmap and keep just their advance.
    if (sdf && w > 0 && h > 0) {
        // Glyphs fill shelves from left to right. A 40 pixel glyph at x = 1000 would end at 1040,
        // past 1024, so a new shelf opens above the tallest glyph of the old one. The spare pixel
        // between neighbours keeps filtering from mixing them.
        if (shelfX_ + w > kAtlasSize) {
            shelfX_ = 0;
            shelfY_ += shelfHeight_ + 1;
            shelfHeight_ = 0;
        }
        if (shelfY_ + h <= kAtlasSize) {
            std::vector<std::uint8_t>& px = atlas_->pixels();
            // The bitmap runs top to bottom; atlas rows run bottom to top.
            for (int row = 0; row < h; ++row) {
                int ay = shelfY_ + (h - 1 - row);
                std::copy_n(sdf + row * w, w,
                            px.begin() + static_cast<std::ptrdiff_t>(ay * kAtlasSize + shelfX_));
            }
            atlas_->markChanged();
            float inv = 1.f / static_cast<float>(kAtlasSize);
            g.uvMin = {static_cast<float>(shelfX_) * inv, static_cast<float>(shelfY_) * inv};
            g.uvMax = {static_cast<float>(shelfX_ + w) * inv,
                       static_cast<float>(shelfY_ + h) * inv};
            // stb counts y downwards from the baseline, quads count upwards. With yoff = -40 and h
            // = 50 the quad runs from -10 to 40, padding included.
            g.quadMin = {static_cast<float>(xoff), static_cast<float>(-(yoff + h))};
            g.quadMax = {static_cast<float>(xoff + w), static_cast<float>(-yoff)};
            g.visible = true;
            shelfX_ += w + 1;
            shelfHeight_ = std::max(shelfHeight_, h);
        } else {
            Log::warning("[Font]: glyph atlas of " + path_ + " is full");
        }
    }
    if (sdf) stbtt_FreeSDF(sdf, nullptr);
    return glyphs_.emplace(codepoint, g).first->second;
}

// Malformed input never stops the decoding: the offending byte becomes U+FFFD and reading resumes
// at the next byte.
std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        // The lead byte's top bits give the number of continuation bytes; -1 marks a stray
        // continuation byte or an invalid lead.
        int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xe ? 2 : (b >> 3) == 0x1e ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps 5, 4 or 3 payload bits for 1, 2 or 3 extra bytes. E2 82 AC starts as 0x2,
        // becomes 0x82, then 0x20AC.
        char32_t cp = b & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; ok && k <= extra; ++k) {
            auto c = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((c & 0xc0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3f);
        }
        // The smallest codepoint that needs each length, used to reject overlong forms. C0 80
        // would decode to 0, below 0x80, so it yields two replacement marks. Surrogates and values
        // past the Unicode range are refused as well.
        static constexpr char32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

}  // namespace gridlock
