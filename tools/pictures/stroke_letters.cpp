#include "stroke_letters.h"

#include <vector>

namespace Kestrel::pictures {

namespace {

// One stroke of a letter, in units of the letter's stroke height (the distance between the
// centre lines of its top and bottom strokes); x runs right, y down, (0, 0) the top-left.
struct Stroke {
    enum Kind { Line, Arc } kind;
    Vec2 a;        // line start, or arc centre
    Vec2 b;        // line end
    float radius;  // arc only
    float start;   // arc only, degrees clockwise from right
    float end;
};

Stroke line(Vec2 a, Vec2 b) {
    return {Stroke::Line, a, b, 0.f, 0.f, 0.f};
}
Stroke curve(Vec2 centre, float radius, float start, float end) {
    return {Stroke::Arc, centre, {}, radius, start, end};
}

struct Letter {
    char name;
    float width;  // of the centre lines
    std::vector<Stroke> strokes;
};

// Round letters are two half circles joined by short straights, which keeps them narrow
// enough for a long word on one line.
const std::vector<Letter>& letters() {
    static const std::vector<Letter> all = {
        {'C',
         0.74f,
         {curve({0.4f, 0.4f}, 0.4f, 180.f, 320.f), line({0.f, 0.4f}, {0.f, 0.6f}),
          curve({0.4f, 0.6f}, 0.4f, 40.f, 180.f)}},
        {'D',
         0.8f,
         {line({0.f, 0.f}, {0.f, 1.f}), line({0.f, 0.f}, {0.3f, 0.f}),
          curve({0.3f, 0.5f}, 0.5f, 270.f, 450.f), line({0.f, 1.f}, {0.3f, 1.f})}},
        {'G',
         0.8f,
         {curve({0.4f, 0.4f}, 0.4f, 180.f, 320.f), line({0.f, 0.4f}, {0.f, 0.6f}),
          curve({0.4f, 0.6f}, 0.4f, 0.f, 180.f), line({0.8f, 0.6f}, {0.8f, 0.56f}),
          line({0.46f, 0.56f}, {0.8f, 0.56f})}},
        {'I', 0.f, {line({0.f, 0.f}, {0.f, 1.f})}},
        {'K',
         0.7f,
         {line({0.f, 0.f}, {0.f, 1.f}), line({0.06f, 0.62f}, {0.68f, 0.f}),
          line({0.28f, 0.42f}, {0.7f, 1.f})}},
        {'L', 0.62f, {line({0.f, 0.f}, {0.f, 1.f}), line({0.f, 1.f}, {0.62f, 1.f})}},
        {'O',
         0.8f,
         {curve({0.4f, 0.4f}, 0.4f, 180.f, 360.f), line({0.f, 0.4f}, {0.f, 0.6f}),
          curve({0.4f, 0.6f}, 0.4f, 0.f, 180.f), line({0.8f, 0.4f}, {0.8f, 0.6f})}},
        {'R',
         0.68f,
         {line({0.f, 0.f}, {0.f, 1.f}), line({0.f, 0.f}, {0.4f, 0.f}),
          curve({0.4f, 0.28f}, 0.28f, 270.f, 450.f), line({0.f, 0.56f}, {0.4f, 0.56f}),
          line({0.4f, 0.56f}, {0.68f, 1.f})}},
    };
    return all;
}

const Letter* findLetter(char c) {
    for (const Letter& l : letters()) {
        if (l.name == c) return &l;
    }
    return nullptr;
}

}  // namespace

float strokeTextWidth(std::string_view text, float capHeight, float thickness, float gap) {
    const float unit = capHeight - thickness;
    float width = 0.f;
    int count = 0;
    for (char c : text) {
        const Letter* letter = findLetter(c);
        if (letter == nullptr) continue;
        width += letter->width * unit + thickness;
        ++count;
    }
    return count > 0 ? width + gap * static_cast<float>(count - 1) : 0.f;
}

StrokeText strokeText(std::string_view text, Vec2 topLeft, float capHeight, float thickness,
                      float gap) {
    const float unit = capHeight - thickness;
    const float half = thickness * 0.5f;
    std::vector<Shape> strokes;
    float x = topLeft.x;
    for (char c : text) {
        const Letter* letter = findLetter(c);
        if (letter == nullptr) continue;
        const Vec2 origin(x + half, topLeft.y + half);
        for (const Stroke& s : letter->strokes) {
            if (s.kind == Stroke::Line) {
                strokes.push_back(capsule(origin + s.a * unit, origin + s.b * unit, half));
            } else {
                strokes.push_back(
                    arc(origin + s.a * unit, s.radius * unit, thickness, s.start, s.end));
            }
        }
        x += letter->width * unit + thickness + gap;
    }
    return {unite(std::move(strokes)), strokeTextWidth(text, capHeight, thickness, gap)};
}

}  // namespace Kestrel::pictures
