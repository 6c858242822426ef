// Grid layout, text layout, UTF-8 decoding, fill amounts and group alpha in the drawn
// geometry.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/ui/canvas_drawer.h"
#include "platform/ui/ui.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

// Gives layout and drawing tests a canvas whose units are screen pixels, so expected corners and
// vertex positions can be worked out by hand.
class CanvasFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::setSize(1000, 2000);
        canvas = Canvas::create("Canvas", CanvasMode::ScreenSpace);
        canvas->object().getComponent<ReferenceScaler>()->setReferenceResolution({1000.f, 2000.f});
        // Brings the canvas to the screen's size at once, because tests place nodes and read
        // geometry before any frame has run.
        canvas->refresh();
    }
    // Anchors and pivot sit at the lower-left corner, so the rectangle is the node's offset and
    // size within its parent.
    RectNode* node(Transform& parent, Rect r) {
        RectNode* n = SceneObject::create("Node", &parent)->addComponent<RectNode>();
        n->setAnchors({0, 0}, {0, 0});
        n->setPivot({0, 0});
        n->setSizeDelta({r.width, r.height});
        n->setAnchoredPosition({r.x, r.y});
        return n;
    }
    // What the canvases draw this frame.
    DrawList draw() {
        DrawList list;
        // Collects the geometry of every registered source into a fresh list without running a
        // frame, so a test can change a component and draw again to see the effect.
        for (DrawSource* s : DrawSource::all())
            s->drawScreen(list);
        return list;
    }
    testkit::Harness h;
    Canvas* canvas = nullptr;
};

TEST_F(CanvasFixture, GridLayoutFillsRowsFromTheTopLeft) {
    RectNode* grid = node(canvas->transform(), {0, 0, 500, 1000});
    auto* layout = grid->object().addComponent<GridLayout>();
    layout->setCellSize({100, 50});
    layout->setSpacing({10, 20});
    // The results below show which side each number belongs to: 5 insets the left edge and 7 the
    // top edge.
    layout->setPadding({5, 0, 7, 0});
    std::vector<RectNode*> cells;
    for (int i = 0; i < 7; ++i)
        cells.push_back(SceneObject::create("Cell", &grid->transform())->addComponent<RectNode>());
    cells[2]->object().setActive(false);  // inactive cells take no place
    // Laid out by a direct call, so the positions can be checked without waiting for a frame.
    layout->layout();
    // 505 / 110 is about 4.6, rounded down to 4. One spacing is added to the width because the
    // last column needs none after it. Six active cells in four columns then make two rows.
    EXPECT_EQ(layout->columnCount(), 4);  // (500 - 5 + 10) / 110
    EXPECT_EQ(layout->rowCount(), 2);
    // Corner 0 of worldCorners is the lower-left one; z is dropped.
    auto lowerLeft = [](RectNode* n) {
        glm::vec3 c[4];
        n->worldCorners(c);
        return glm::vec2(c[0]);
    };
    EXPECT_EQ(lowerLeft(cells[0]), glm::vec2(5.f, 1000.f - 7.f - 50.f));
    EXPECT_EQ(lowerLeft(cells[1]), glm::vec2(115.f, 943.f));
    // With cell 2 inactive, cell 3 moves up into the third column: 5 + 2 * 110 = 225.
    EXPECT_EQ(lowerLeft(cells[3]), glm::vec2(225.f, 943.f));
    // Cells 0, 1, 3 and 4 fill the first row, so cell 5 starts the second. A row step is 50 + 20 =
    // 70 downward.
    EXPECT_EQ(lowerLeft(cells[5]), glm::vec2(5.f, 943.f - 70.f));
    // The new nodes were given no size, so this one comes from the layout.
    EXPECT_EQ(cells[6]->size(), glm::vec2(100.f, 50.f));
    // Switched off, the layout leaves the cells alone.
    layout->setEnabled(false);
    // If the disabled layout still ran during the frame, it would put this cell back at its grid
    // place.
    cells[0]->setAnchoredPosition({0, 0});
    h.frames(1);
    EXPECT_EQ(cells[0]->anchoredPosition(), glm::vec2(0.f));
}

TEST(TextLayout, WrapsAtSpacesAndBreaksLongWords) {
    testkit::Harness h;
    SceneObject* o = SceneObject::create("Text");
    o->addComponent<RectNode>();
    Text* t = o->addComponent<Text>("one two three", 40.f);
    ASSERT_TRUE(t->font()->valid());
    // Despite its name, this is the width of the whole text on one line, since a width of 0 does
    // not wrap. At 0.7 of it "one two" fits and "three" has to move down.
    float oneTwo = t->layoutLines(0.f).front().width;  // unwrapped
    auto lines = t->layoutLines(oneTwo * 0.7f);
    ASSERT_EQ(lines.size(), 2u);
    // The space at the break belongs to neither line.
    EXPECT_EQ(lines[0].glyphs, U"one two");
    EXPECT_EQ(lines[1].glyphs, U"three");
    t->setText("a\nb\n");
    // The newline at the end opens a third, empty line.
    EXPECT_EQ(t->layoutLines(1000.f).size(), 3u);
    t->setText("abcdefghij");
    // A line holds at most 0.35 of the word's width, so two lines could carry only 0.7 of it and
    // at least three are needed.
    lines = t->layoutLines(t->preferredSize().x * 0.35f);
    ASSERT_GE(lines.size(), 3u);
    // Joining the pieces shows that breaking inside a word neither loses, repeats nor reorders a
    // glyph.
    std::u32string joined;
    for (auto& l : lines)
        joined += l.glyphs;
    EXPECT_EQ(joined, U"abcdefghij");
    t->setWrap(false);
    EXPECT_EQ(t->layoutLines(10.f).size(), 1u);
}

// The lines are kept between frames: each change that moves them must lay the text out again.
TEST(TextLayout, LinesFollowEveryChangeThatMovesThem) {
    testkit::Harness h;
    SceneObject* o = SceneObject::create("Text");
    o->addComponent<RectNode>();
    Text* t = o->addComponent<Text>("one two three four", 40.f);
    // At 0.6 of the unwrapped width the text needs at least two lines. The same width is used
    // below, so a changed line count comes from the setter just called and not from the width.
    const float width = t->layoutLines(0.f).front().width * 0.6f;
    const std::size_t lines = t->layoutLines(width).size();
    ASSERT_GE(lines, 2u);
    // The second call with nothing changed must give the same answer as the first.
    EXPECT_EQ(t->layoutLines(width).size(), lines);
    t->setFontSize(20.f);
    // Half the font size takes about half the unwrapped width, which fits into 0.6 of it.
    EXPECT_EQ(t->layoutLines(width).size(), 1u);
    t->setFontSize(40.f);
    EXPECT_EQ(t->layoutLines(width).size(), lines);
    t->setWrap(false);
    EXPECT_EQ(t->layoutLines(width).size(), 1u);
    t->setWrap(true);
    t->setText("one");
    ASSERT_EQ(t->layoutLines(width).size(), 1u);
    EXPECT_EQ(t->layoutLines(width).front().glyphs, U"one");
    t->setText("one");  // the same text again keeps the lines
    EXPECT_EQ(t->layoutLines(width).front().glyphs, U"one");
    // This is 0.06 of the original text's width, too narrow even for "one", so the word itself is
    // broken.
    EXPECT_GT(t->layoutLines(width * 0.1f).size(), 1u);  // a new width, new lines
}

TEST(TextLayout, DecodesUtf8AndReplacesBrokenBytes) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // Valid sequences of one to four bytes become one code point each. A sequence cut short gives
    // one replacement character, while the overlong and surrogate forms give one per byte, two and
    // three here. The literal holding the bad byte is split because a hex escape would otherwise
    // swallow the following b as another digit.
    const Case cases[] = {
        {"abc", U"abc"},
        {"caf\xc3\xa9", U"caf\u00e9"},
        {"\xe2\x82\xac 5", U"\u20ac 5"},
        {"\xf0\x9f\x9a\x97", U"\U0001F697"},
        {"a\xff"
         "b",
         U"a\uFFFDb"},
        {"\xc3", U"\uFFFD"},                      // cut short
        {"\xc0\xaf", U"\uFFFD\uFFFD"},            // overlong
        {"\xed\xa0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeUtf8(c.in), c.out) << c.in;
}

TEST(TextLayout, MissingFontIsReportedAndStillLaysOut) {
    // The capture has to exist before the load, or the error would be logged without being seen.
    LogCapture log;
    auto font = Font::load("/nonexistent/fonts/Nope.ttf");
    EXPECT_FALSE(font->valid());
    bool named = false;
    // One and the same line must be an error and contain the path; a path mentioned at a lower
    // level does not count.
    for (const LogLine& l : log.lines())
        named = named || (l.level == LogLevel::Error &&
                          l.message.find("/nonexistent/fonts/Nope.ttf") != std::string::npos);
    EXPECT_TRUE(named);
    // A font that failed to load still reports a positive advance, so text using it keeps a width.
    EXPECT_GT(font->glyph(U'x').advance, 0.f);
}

TEST_F(CanvasFixture, FillAmountShowsPartOfTheImage) {
    RectNode* n = node(canvas->transform(), {100, 100, 200, 100});
    Image* image = n->object().addComponent<Image>();
    image->setFillMethod(FillMethod::Horizontal);
    image->setFillAmount(0.25f);
    DrawList list = draw();
    // One filled rectangle is two triangles, six vertices.
    ASSERT_EQ(list.vertices().size(), 6u);
    float maxX = 0.f;
    for (const StreamVertex& v : list.vertices())
        maxX = std::max(maxX, v.position.x);
    // A quarter of 200 is 50, so the image is cut at 100 + 50 = 150. Filled from the other end it
    // starts at 300 - 50 = 250.
    EXPECT_FLOAT_EQ(maxX, 150.f);
    image->setFillFromEnd(true);
    float minX = 1e9f;
    list = draw();
    for (const StreamVertex& v : list.vertices())
        minX = std::min(minX, v.position.x);
    EXPECT_FLOAT_EQ(minX, 250.f);
    image->setFillAmount(0.f);
    // An amount of zero adds no vertices at all, rather than a rectangle without width.
    EXPECT_TRUE(draw().empty());
    image->setFillMethod(FillMethod::Radial360);
    image->setFillAmount(0.5f);  // the right half, clockwise from the top
    list = draw();
    ASSERT_FALSE(list.empty());
    // The image's centre is at x = 200. The small tolerance allows for rounding in the vertices
    // along the vertical middle line.
    for (const StreamVertex& v : list.vertices())
        EXPECT_GE(v.position.x, 200.f - 1e-3f);
}

TEST_F(CanvasFixture, GroupsMultiplyAlphaAndNestedCanvasesCanBeSwitchedOff) {
    RectNode* panel = node(canvas->transform(), {0, 0, 500, 500});
    panel->object().addComponent<TransparencyGroup>()->setAlpha(0.5f);
    RectNode* inner = node(panel->transform(), {0, 0, 100, 100});
    inner->object().addComponent<TransparencyGroup>()->setAlpha(0.5f);
    inner->object().addComponent<Image>(Color(1, 0, 0, 0.8f));
    DrawList list = draw();
    ASSERT_FALSE(list.empty());
    // The image's own alpha and those of both groups above it are multiplied: 0.8 * 0.5 * 0.5 =
    // 0.2.
    EXPECT_FLOAT_EQ(list.vertices().front().color.a, 0.2f);
    // The nested canvas sits on the panel, so switching it off hides everything below, although
    // the outer canvas stays enabled.
    Canvas* page = panel->object().addComponent<Canvas>();
    page->setEnabled(false);
    EXPECT_TRUE(draw().empty());
}

TEST_F(CanvasFixture, CanvasesDrawInSortOrder) {
    node(canvas->transform(), {0, 0, 10, 10})->object().addComponent<Image>(Color(1, 0, 0));
    canvas->setSortOrder(3);
    // Created second but with the lower order, so it must come first in the list. Creation order
    // alone would give the opposite result.
    Canvas* under = Canvas::create("Under", CanvasMode::ScreenSpace);
    under->setSortOrder(1);
    node(under->transform(), {0, 0, 10, 10})->object().addComponent<Image>(Color(0, 0, 1));
    DrawList list = draw();
    ASSERT_EQ(list.vertices().size(), 12u);
    EXPECT_EQ(list.vertices().front().color, glm::vec4(0, 0, 1, 1));
    EXPECT_EQ(list.vertices().back().color, glm::vec4(1, 0, 0, 1));
}

TEST_F(CanvasFixture, PicturesAndLabelsShareOneBatchUntilThePictureChanges) {
    for (int i = 0; i < 5; ++i) {
        RectNode* tile = node(canvas->transform(), {100.f * static_cast<float>(i), 0, 90, 90});
        tile->object().addComponent<Image>(Color(0, 0, 1));
        // Each label is a child of its tile, so pictures and text alternate in drawing order. Five
        // tiles would need many batches if text and plain colour could not share one.
        SceneObject* label = SceneObject::create("Label", &tile->transform());
        label->addComponent<RectNode>()->stretchToParent();
        label->addComponent<Text>("42", 30.f);
    }
    DrawList list = draw();
    ASSERT_EQ(list.batches().size(), 1u);
    EXPECT_NE(list.batches()[0].font, nullptr);
    // Glyph vertices say so through their shifted uv.
    int glyphVertices = 0;
    for (const StreamVertex& v : list.vertices())
        if (v.uv.x >= kTextUvOffset) ++glyphVertices;
    // Five labels of two glyphs with six vertices per glyph make 60; the tiles' own vertices stay
    // below the offset.
    EXPECT_EQ(glyphVertices, 5 * 2 * 6);
    // This picture brings a texture of its own, which the running batch cannot take, so exactly
    // one more batch appears.
    node(canvas->transform(), {0, 500, 90, 90})
        ->object()
        .addComponent<Image>()
        ->setTexture(Texture::solid(Color(1, 0, 0), 2, 2));
    EXPECT_EQ(draw().batches().size(), 2u);
}

// A panel taller than the screen less its margin shrinks to fit, about its pivot; one that
// fits keeps scale 1.
TEST_F(CanvasFixture, ScaleToFitShrinksOnlyWhatDoesNotFit) {
    struct Case {
        glm::vec2 size;
        float scale;
    } cases[] = {{{800.f, 1000.f}, 1.f}, {{800.f, 3600.f}, 0.5f}, {{1800.f, 900.f}, 0.5f}};
    for (const Case& c : cases) {
        RectNode* panel = node(canvas->transform(), {0.f, 0.f, c.size.x, c.size.y});
        auto* fit = panel->object().addComponent<ScaleToFit>();
        // The margin is the total taken off each axis, leaving 1000 - 100 = 900 by 2000 - 200 =
        // 1800. A height of 3600 gives 1800 / 3600 = 0.5 and a width of 1800 gives 900 / 1800 =
        // 0.5; both axes take the same scale.
        fit->setMargin({100.f, 200.f});
        h.frames(1);
        EXPECT_FLOAT_EQ(panel->transform().localScale().x, c.scale) << c.size.y;
        EXPECT_FLOAT_EQ(panel->transform().localScale().y, c.scale) << c.size.y;
    }
}

}  // namespace
}  // namespace gridlock
