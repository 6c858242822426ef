#pragma once
// A text label: a UTF-8 string laid out in its node's rectangle with a font size (canvas
// units per em), an alignment, optional word wrapping, and a colour. Lines are broken at
// '\n', and when wrapping at spaces (a word longer than the width is broken where it must).
// The lines are kept until the text, its size, font, wrapping or width change, so that a
// label that stays the same costs no layout (and no allocation) per frame.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/graphic.h"

namespace gridlock {

class Font;

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
  public:
    Text();
    explicit Text(std::string text, float fontSize = 36.f);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    float fontSize() const { return fontSize_; }
    void setFontSize(float size);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment a) { alignment_ = a; }
    bool wrap() const { return wrap_; }
    void setWrap(bool on);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float s) { lineSpacing_ = s; }
    const std::shared_ptr<Font>& font() const { return font_; }
    void setFont(std::shared_ptr<Font> font);

    // The laid-out lines (for tests and for sizing): each line's code points and width. The
    // reference holds until the next call or change.
    struct Line {
        std::u32string glyphs;
        float width = 0.f;
    };
    const std::vector<Line>& layoutLines(float maxWidth) const;
    // The width and height the text needs without wrapping.
    glm::vec2 preferredSize() const;
    float lineHeight() const;

    void draw(GraphicOutput& out) override;

  private:
    float measure(const std::u32string& s) const;
    void layOut(float maxWidth) const;

    std::string text_;
    float fontSize_ = 36.f;
    TextAlignment alignment_ = TextAlignment::MiddleCenter;
    bool wrap_ = true;
    float lineSpacing_ = 1.f;
    std::shared_ptr<Font> font_;
    // The lines for linesWidth_, while linesValid_.
    mutable std::vector<Line> lines_;
    mutable float linesWidth_ = 0.f;
    mutable bool linesValid_ = false;
};

}  // namespace gridlock
