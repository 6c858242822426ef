/*
 * Breaks a string into measured lines and draws them as one quad per visible glyph. Line breaking
 * is lazy: setters that affect it clear linesValid_, and draw() asks layoutLines() for the current
 * width, which calls layOut() only when needed. Font metrics are at the base size, so each use
 * scales them by fontSize_ / kBaseSize.
 */
#include "platform/ui/text.h"

#include <algorithm>

#include "platform/render/texture.h"
#include "platform/ui/font.h"
#include "platform/ui/rect_node.h"

namespace gridlock {

Text::Text() : font_(Font::defaultFont()) {
    // Graphics take pointer hits by default; turning that off lets a label leave them to what it
    // lies on.
    setRaycastTarget(false);
}

Text::Text(std::string text, float fontSize) : Text() {
    text_ = std::move(text);
    setFontSize(fontSize);
}

void Text::setText(std::string text) {
    // Setting the same text every frame keeps the broken lines.
    if (text == text_) return;
    text_ = std::move(text);
    linesValid_ = false;
}

void Text::setFontSize(float size) {
    fontSize_ = std::max(0.f, size);
    linesValid_ = false;
}

void Text::setWrap(bool on) {
    wrap_ = on;
    linesValid_ = false;
}

void Text::setFont(std::shared_ptr<Font> font) {
    // Null selects the default font.
    font_ = font ? std::move(font) : Font::defaultFont();
    linesValid_ = false;
}

float Text::lineHeight() const {
    float scale = fontSize_ / Font::kBaseSize;
    // Descent is negative, so subtracting it adds its depth. Metrics of 36.48 and -11.52 with no
    // gap make 48 at the base size, or 24 at font size 24 with spacing 1.
    return (font_->ascent() - font_->descent() + font_->lineGap()) * scale * lineSpacing_;
}

float Text::measure(const std::u32string& s) const {
    float scale = fontSize_ / Font::kBaseSize;
    float w = 0.f;
    for (std::size_t i = 0; i < s.size(); ++i) {
        w += font_->glyph(s[i]).advance * scale;
        // Kerning belongs to a pair, so the last glyph adds none; draw() advances the same way,
        // which keeps the widths used for alignment true.
        if (i + 1 < s.size()) w += font_->kerning(s[i], s[i + 1]) * scale;
    }
    return w;
}

const std::vector<Text::Line>& Text::layoutLines(float maxWidth) const {
    // Only the lines for the last width are kept, so switching between two widths breaks the text
    // again each time.
    if (!linesValid_ || maxWidth != linesWidth_) {
        layOut(maxWidth);
        linesWidth_ = maxWidth;
        linesValid_ = true;
    }
    return lines_;
}

void Text::layOut(float maxWidth) const {
    std::vector<Line>& lines = lines_;
    lines.clear();
    std::u32string all = decodeUtf8(text_);
    std::size_t start = 0;
    // The <= lets empty text or a trailing newline yield an empty line: "a\n" has size 2, and
    // start = 2 still runs once. preferredSize() counts lines the same way.
    while (start <= all.size()) {
        std::size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string paragraph = all.substr(start, end - start);
        if (!wrap_ || maxWidth <= 0.f || measure(paragraph) <= maxWidth) {
            lines.push_back({paragraph, measure(paragraph)});
        } else {
            // Greedy: as many words as fit; a word that alone is too wide is cut.
            std::u32string line;
            std::size_t i = 0;
            while (i < paragraph.size()) {
                std::size_t wordEnd = paragraph.find(U' ', i);
                if (wordEnd == std::u32string::npos) wordEnd = paragraph.size();
                std::u32string word = paragraph.substr(i, wordEnd - i);
                std::u32string candidate = line.empty() ? word : line + U' ' + word;
                if (measure(candidate) <= maxWidth) {
                    line = candidate;
                } else if (!line.empty()) {
                    lines.push_back({line, measure(line)});
                    line.clear();
                    // i is left alone, so the same word is tried again with an empty line.
                    continue;  // the word starts the next line
                } else {
                    // At least one glyph is taken even if it is too wide, otherwise i would not
                    // advance and the loop would never end.
                    std::size_t fit = 1;
                    while (fit < word.size() && measure(word.substr(0, fit + 1)) <= maxWidth)
                        ++fit;
                    lines.push_back({word.substr(0, fit), measure(word.substr(0, fit))});
                    // The rest of the cut word is handled as a new word, and may be cut again.
                    i += fit;
                    continue;
                }
                // Steps over the space; it is put back only when another word joins the line.
                i = wordEnd + 1;
            }
            lines.push_back({line, measure(line)});
        }
        start = end + 1;
    }
}

// Ignores wrapping: the width is that of the longest line between newlines, and the height counts
// those lines only.
glm::vec2 Text::preferredSize() const {
    float w = 0.f;
    std::u32string all = decodeUtf8(text_);
    std::size_t count = 1, start = 0;
    while (true) {
        std::size_t end = all.find(U'\n', start);
        w = std::max(w, measure(all.substr(start, end == std::u32string::npos ? std::u32string::npos
                                                                              : end - start)));
        if (end == std::u32string::npos) break;
        start = end + 1;
        ++count;
    }
    return {w, lineHeight() * static_cast<float>(count)};
}

void Text::draw(GraphicOutput& out) {
    if (text_.empty() || fontSize_ <= 0.f) return;
    Color c = drawnColor(out.alpha);
    if (c.a <= 0.f) return;
    Rect r = node().rect();
    const std::vector<Line>& lines = layoutLines(r.width);
    float scale = fontSize_ / Font::kBaseSize;
    float lh = lineHeight();
    float total = lh * static_cast<float>(lines.size());
    int a = static_cast<int>(alignment_);
    // Relies on the alignment values running row by row, three to a row: 5 gives column 2 and row
    // 1, right-aligned in the middle.
    int column = a % 3, row = a / 3;
    // Baseline of the first line.
    float top = row == 0 ? r.yMax() : row == 1 ? r.y + (r.height + total) * 0.5f : r.y + total;
    // For the middle row, two lines of 20 in a height of 100 put the top at r.y + (100 + 40) / 2 =
    // r.y + 70, leaving 30 on either side.
    float baseline = top - font_->ascent() * scale * lineSpacing_;
    bool placeholder = !font_->valid();
    const std::shared_ptr<Texture>& tex = placeholder ? Texture::placeholder() : font_->atlas();
    StreamShader shader = placeholder ? StreamShader::Image : StreamShader::Text;
    // White shows the placeholder texture in its own colours; only the text's alpha is kept.
    Color drawn = placeholder ? Color(1.f, 1.f, 1.f, c.a) : c;
    for (const Line& line : lines) {
        float x = column == 0   ? r.x
                  : column == 1 ? r.x + (r.width - line.width) * 0.5f
                                : r.xMax() - line.width;
        for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
            const Glyph& g = font_->glyph(line.glyphs[i]);
            if (g.visible) {
                glm::vec2 lo = glm::vec2(x, baseline) + g.quadMin * scale;
                glm::vec2 hi = glm::vec2(x, baseline) + g.quadMax * scale;
                auto w = [&](glm::vec2 p) {
                    return glm::vec3(out.toWorld * glm::vec4(p, 0.f, 1.f));
                };
                const glm::vec3 corners[4] = {w(lo), w({hi.x, lo.y}), w(hi), w({lo.x, hi.y})};
                out.list.addQuad(corners, g.uvMin, g.uvMax, drawn, tex, shader, out.clip);
            }
            // Invisible glyphs still move the pen, which is how spaces take up room.
            x += g.advance * scale;
            if (i + 1 < line.glyphs.size())
                x += font_->kerning(line.glyphs[i], line.glyphs[i + 1]) * scale;
        }
        baseline -= lh;
    }
}

}  // namespace gridlock
