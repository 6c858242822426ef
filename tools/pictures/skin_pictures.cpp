// The store's product pictures, drawn from the same skin tables as the 3D models
// (content/skins): each car skin's two car kinds from the side, each environment skin's
// scene in a small card and a wide preview, a darkened copy with a padlock for every locked
// cell, and the "coming soon" card.
//
// [SECTION] index
//   locks          the dim tones and the padlock of locked cells
//   cars           a car skin's two kinds seen from the side
//   environments   an environment skin's scene, small and wide
//   pictures       the "coming soon" card and the list of every picture

#include <cmath>

#include "content/skins/car_skin_designs.h"
#include "content/skins/environment_skin_designs.h"
#include "picture_catalogue.h"

namespace Kestrel::pictures {

namespace {

// [SECTION] locks

// A locked picture is the same drawing in dim slate tones.
struct Tone {
    // When false, colours pass through unchanged, so the same drawing code serves both the normal
    // and the locked version of a picture.
    bool locked = false;
    Color operator()(std::uint32_t rgb) const { return (*this)(hex(rgb)); }
    Color operator()(Color c) const {
        if (!locked) return c;
        // Weighted by how bright each channel looks, so light and dark parts stay apart after the
        // hue is gone. Both colours in the blend carry c.a, which keeps the opacity as it was.
        const float grey = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        return mix(hex(0x2a3346, c.a), Color{grey, grey, grey, c.a}, 0.28f);
    }
};

// Laid out in units of a hundredth of `size`, with c between the shackle and the body. The lock
// reaches from 47.5 units above c to 50 below, so `size` is roughly its height before the outline.
// Its colours do not go through a Tone, which makes it stand out from the dimmed picture under it.
void drawPadlock(Canvas& canvas, Vec2 c, float size) {
    const float s = size / 100.f;
    // From 180 to 360 degrees the arc runs left, over the top and to the right. The legs continue
    // from its two ends, 24 units either side, and their radius of 5.5 is half the arc's
    // thickness, so the joints do not show.
    const Shape shackle = arc(c + Vec2(0.f, -18.f * s), 24.f * s, 11.f * s, 180.f, 360.f);
    const Shape legs =
        unite(capsule(c + Vec2(-24.f * s, -18.f * s), c + Vec2(-24.f * s, 0.f), 5.5f * s),
              capsule(c + Vec2(24.f * s, -18.f * s), c + Vec2(24.f * s, 0.f), 5.5f * s));
    const Shape body = roundedBox(c + Vec2(0.f, 20.f * s), {38.f * s, 30.f * s}, 10.f * s);
    const Shape lock = unite({shackle, legs, body});
    canvas.fillSoft(moved(lock, {0.f, 4.f * s}), solid(hex(0x000000, 0.35f)), 5.f * s);
    // The outline is grown from the whole lock and filled before the parts, so it surrounds the
    // silhouette without drawing a line between shackle and body.
    canvas.fill(grow(lock, 6.f * s), solid(hex(0x1b2233)));
    canvas.fill(unite(shackle, legs), solid(hex(0xc9ced8)));
    canvas.fill(body,
                verticalGradient(c.y - 10.f * s, c.y + 50.f * s, hex(0xffd447), hex(0xf0a400)));
    canvas.fill(unite(circle(c + Vec2(0.f, 15.f * s), 7.f * s),
                      capsule(c + Vec2(0.f, 15.f * s), c + Vec2(0.f, 30.f * s), 3.5f * s)),
                solid(hex(0x6e3c00)));
}

// [SECTION] cars

using Skins::CarPattern;
using Skins::CarShape;

constexpr std::uint32_t kGlass = 0x27324a, kTrim = 0x3b3f4a, kTyre = 0x2a2c33, kHub = 0xc9ced8;
constexpr std::uint32_t kHeadlight = 0xfff6c8, kTailLight = 0xff3344, kWhite = 0xf7f7f2;

// A car seen from its right side, facing right: `ground` is the row its wheels stand on,
// `unit` the pixels of one cell, `cells` its length.
struct CarSide {
    // Held by reference, so a CarSide must not outlive its canvas. The drawing methods are const
    // because they change the canvas and not this object.
    Canvas& canvas;
    Tone tone;
    float x0, x1;  // back and front of the body
    float ground;
    float u;  // pixels per cell
    Color body, accent;

    // X and Y turn cells into pixels. Heights count upwards from the ground while rows count
    // downwards, hence the minus: with ground 116 and 72 pixels a cell, a height of 0.45 lands on
    // row 83.6.
    float X(float fromBack) const { return x0 + fromBack * u; }
    float Y(float height) const { return ground - height * u; }
    // Takes its edges in cells, with `top` the greater height. Y turns that into the smaller row,
    // so lo is the upper left corner. Passing the edges the wrong way round would give the rounded
    // box a negative half size.
    void box(float fromBack, float toBack, float bottom, float top, float radius, Color c) const {
        const Vec2 lo(X(fromBack), Y(top)), hi(X(toBack), Y(bottom));
        canvas.fill(roundedBox((lo + hi) * 0.5f, (hi - lo) * 0.5f, radius * u), solid(tone(c)));
    }
    // Each point is a distance from the back and a height, both in cells. `round` pushes the
    // outline outwards as it rounds the corners, so the result is larger than the points: 0.03 at
    // 72 pixels a cell adds about 2 pixels on every side.
    void poly(std::vector<Vec2> cellPoints, Color c, float round = 0.f) const {
        std::vector<Vec2> px;
        for (Vec2 p : cellPoints)
            px.push_back({X(p.x), Y(p.y)});
        canvas.fill(grow(polygon(px), round * u), solid(tone(c)));
    }
    // The centre sits one radius above the ground, so the tyre touches it whatever the size.
    void wheel(float fromBack, float radius) const {
        const Vec2 c(X(fromBack), Y(radius));
        canvas.fill(circle(c, radius * u), solid(tone(kTyre)));
        canvas.fill(circle(c, radius * u * 0.5f), solid(tone(kHub)));
    }
    float length() const { return (x1 - x0) / u; }
};

// The roof line the pattern paints on: from, to (cells from the back) and its height.
struct RoofLine {
    float from = 0.f, to = 0.f, top = 0.f;
};

// Paints a glass trapezoid, then the roof and the middle pillar over it. `slope` is how far the
// windscreen's foot reaches ahead of the roof; the rear window leans by 0.6 of it. Since the rear
// lean shortens the roof, the returned line starts there and not at `from`, and its height is the
// roof's upper face, 0.05 above `top`.
RoofLine drawCabin(const CarSide& c, float from, float to, float top, float slope, Color roof) {
    // The rounding of 0.03 takes the glass down to 0.40, so it overlaps the tubs of the shapes
    // that use a cabin, whose tops lie between 0.42 and 0.45, and leaves no gap.
    const float base = 0.43f;
    c.poly({{from, base}, {to + slope, base}, {to, top}, {from + slope * 0.6f, top}}, hex(kGlass),
           0.03f);
    c.box(from + slope * 0.6f, to, top - 0.02f, top + 0.05f, 0.03f, roof);
    // The pillar between the windows.
    c.box((from + to) * 0.5f - 0.02f, (from + to) * 0.5f + 0.02f, base, top, 0.f, c.body);
    return {from + slope * 0.6f, to, top + 0.05f};
}

// Must come before the rest of the car, which is painted over it. The bumpers stick out 0.02 cells
// at both ends. The lamps are measured down from `top`, so they rise with a taller tub such as the
// jeep's.
void drawTub(const CarSide& c, float bottom, float top) {
    const float L = c.length();
    c.box(0.f, L, bottom, top, 0.12f, c.body);
    c.box(-0.02f, 0.12f, 0.12f, 0.26f, 0.04f, hex(kTrim));
    c.box(L - 0.12f, L + 0.02f, 0.12f, 0.26f, 0.04f, hex(kTrim));
    c.box(L - 0.1f, L + 0.01f, top - 0.14f, top - 0.04f, 0.03f, hex(kHeadlight));
    c.box(-0.01f, 0.08f, top - 0.13f, top - 0.05f, 0.03f, hex(kTailLight));
}

// Paints one car from the tub up and returns where its roof lies, for drawPattern. Positions
// written as a share of L stretch with the car, while fixed offsets from either end keep lamps,
// wheels and overhangs the same size. Wheels come last in each case so that they cover the lower
// edge of the body.
RoofLine drawShape(const CarSide& c, CarShape shape, Color roof) {
    const float L = c.length();
    switch (shape) {
        case CarShape::Sedan:
        case CarShape::Taxi: {
            drawTub(c, 0.13f, 0.45f);
            RoofLine r = drawCabin(c, L * 0.2f, L * 0.68f, 0.74f, 0.12f, roof);
            if (shape == CarShape::Taxi) {
                c.box(L * 0.38f, L * 0.56f, r.top, r.top + 0.12f, 0.03f, hex(kWhite));
                c.box(L * 0.38f, L * 0.56f, r.top + 0.04f, r.top + 0.08f, 0.f, hex(kTrim));
                // The sign now is the highest part, so a light bar has to stand on it: the roof
                // line goes from 0.79 to 0.91.
                r.top += 0.12f;
            }
            c.wheel(0.42f, 0.17f);
            c.wheel(L - 0.42f, 0.17f);
            return r;
        }
        case CarShape::Hatchback: {
            drawTub(c, 0.13f, 0.45f);
            RoofLine r = drawCabin(c, 0.1f, L * 0.64f, 0.76f, 0.1f, roof);
            c.box(L * 0.66f, L - 0.08f, 0.43f, 0.46f, 0.f, hex(kWhite));
            c.wheel(0.42f, 0.17f);
            c.wheel(L - 0.42f, 0.17f);
            return r;
        }
        case CarShape::SportsCar: {
            drawTub(c, 0.12f, 0.42f);
            RoofLine r = drawCabin(c, L * 0.24f, L * 0.66f, 0.64f, 0.14f, roof);
            // The spoiler: a short post on the tail, then a blade across it that reaches 0.04
            // cells behind the body.
            c.box(0.02f, 0.08f, 0.42f, 0.55f, 0.f, hex(kTrim));
            c.box(-0.04f, 0.3f, 0.54f, 0.59f, 0.02f, hex(kTrim));
            c.wheel(0.4f, 0.17f);
            c.wheel(L - 0.4f, 0.17f);
            return r;
        }
        case CarShape::Beetle: {
            drawTub(c, 0.13f, 0.44f);
            // The centre lies on the tub's top edge. Each box below cuts an ellipse to its upper
            // half, leaving a dome. The roof dome rises 0.38 and the glass dome 0.3, so a rim of
            // roof colour stays visible round the window; the returned height of 0.82 is 0.44 plus
            // 0.38.
            const Vec2 dome((c.X(L * 0.45f)), c.Y(0.44f));
            c.canvas.fill(
                intersect(ellipse(dome, {0.62f * c.u, 0.38f * c.u}),
                          roundedBox(dome - Vec2(0.f, 0.2f * c.u), {0.7f * c.u, 0.2f * c.u}, 0.f)),
                solid(c.tone(roof)));
            c.canvas.fill(intersect(ellipse(dome, {0.5f * c.u, 0.3f * c.u}),
                                    roundedBox(dome - Vec2(0.f, 0.16f * c.u),
                                               {0.6f * c.u, 0.16f * c.u}, 0.f)),
                          solid(c.tone(kGlass)));
            // Mudguards: the box starts at the circle's centre height of 0.2, so only the upper
            // half remains. They are larger than the wheels, which are painted over them
            // afterwards.
            for (float at : {0.42f, L - 0.42f})
                c.canvas.fill(
                    intersect(circle({c.X(at), c.Y(0.2f)}, 0.3f * c.u),
                              roundedBox({c.X(at), c.Y(0.35f)}, {0.32f * c.u, 0.15f * c.u}, 0.f)),
                    solid(c.tone(c.body)));
            c.canvas.fill(circle({c.X(L - 0.08f), c.Y(0.4f)}, 0.07f * c.u),
                          solid(c.tone(kHeadlight)));
            c.wheel(0.42f, 0.17f);
            c.wheel(L - 0.42f, 0.17f);
            return {L * 0.3f, L * 0.6f, 0.82f};
        }
        case CarShape::Jeep: {
            // The tub sits higher than on the other shapes and the wheels are larger, 0.21 against
            // 0.17, which gives the raised stance.
            drawTub(c, 0.2f, 0.54f);
            c.box(0.12f, L * 0.62f, 0.54f, 0.84f, 0.02f, hex(kGlass));
            c.box(0.08f, L * 0.64f, 0.84f, 0.9f, 0.02f, roof);
            c.box((L * 0.62f + 0.12f) * 0.5f - 0.03f, (L * 0.62f + 0.12f) * 0.5f + 0.03f, 0.54f,
                  0.84f, 0.f, c.body);
            c.box(0.15f, L * 0.58f, 0.9f, 0.94f, 0.f, hex(kTrim));
            // The spare wheel is centred just behind the body, so more than half of it hangs out
            // at the back.
            const Vec2 spare(c.X(-0.06f), c.Y(0.46f));
            c.canvas.fill(circle(spare, 0.16f * c.u), solid(c.tone(kTyre)));
            c.canvas.fill(circle(spare, 0.07f * c.u), solid(c.tone(kHub)));
            c.wheel(0.42f, 0.21f);
            c.wheel(L - 0.42f, 0.21f);
            return {0.08f, L * 0.64f, 0.94f};
        }
        case CarShape::Van: {
            drawTub(c, 0.13f, 0.45f);
            // Leaves half a cell ahead of the tall body for the bonnet and the slanted windscreen.
            const float front = L - 0.5f;
            c.box(0.02f, front, 0.43f, 0.9f, 0.1f, c.body);
            c.poly({{front - 0.02f, 0.43f},
                    {front + 0.36f, 0.43f},
                    {front + 0.02f, 0.85f},
                    {front - 0.02f, 0.85f}},
                   hex(kGlass), 0.02f);
            c.box(front - 1.05f, front - 0.05f, 0.62f, 0.8f, 0.02f, hex(kGlass));
            // A roof in the body's colour would vanish against the body, so the strip turns white
            // then. With the two-tone pattern it keeps the accent colour. The bus does the same.
            c.box(0.4f, front - 0.3f, 0.9f, 0.94f, 0.02f, roof == c.body ? hex(kWhite) : roof);
            c.wheel(0.45f, 0.17f);
            c.wheel(L - 0.45f, 0.17f);
            return {0.05f, front, 0.94f};
        }
        case CarShape::Pickup: {
            drawTub(c, 0.13f, 0.45f);
            RoofLine r = drawCabin(c, L * 0.45f, L * 0.75f, 0.76f, 0.08f, roof);
            c.box(0.04f, L * 0.44f, 0.45f, 0.6f, 0.02f, c.body);
            // Cargo that starts at the upper edge of the bed's side wall, so all of it shows.
            c.box(0.2f, 0.6f, 0.6f, 0.72f, 0.02f, hex(0xc98a4b));
            c.wheel(0.46f, 0.17f);
            c.wheel(L - 0.46f, 0.17f);
            return r;
        }
        case CarShape::Bus: {
            drawTub(c, 0.13f, 0.45f);
            c.box(0.03f, L - 0.03f, 0.43f, 0.95f, 0.12f, c.body);
            // Adds windows while there is room before the front. For a length of 2.78 they start
            // at 0.3, 0.72, 1.14, 1.56 and 1.98; the next, at 2.4, would fail the test because 2.7
            // is past 2.68.
            for (float x = 0.3f; x + 0.3f < L - 0.1f; x += 0.42f)
                c.box(x, x + 0.34f, 0.66f, 0.86f, 0.03f, hex(kGlass));
            c.box(0.1f, L - 0.1f, 0.54f, 0.58f, 0.f, hex(kWhite));
            c.box(0.3f, L - 0.3f, 0.95f, 0.99f, 0.02f, roof == c.body ? hex(kWhite) : roof);
            c.wheel(0.5f, 0.17f);
            c.wheel(L - 0.5f, 0.17f);
            return {0.3f, L - 0.3f, 0.99f};
        }
        case CarShape::Camper: {
            drawTub(c, 0.13f, 0.45f);
            c.box(0.04f, L - 0.04f, 0.43f, 0.68f, 0.1f, c.body);
            // The upper half takes the accent colour whatever the pattern is, so this shape is
            // two-coloured even on a plain skin.
            c.box(0.08f, L - 0.08f, 0.66f, 0.95f, 0.14f, c.accent);
            // Stops earlier than the bus does, to leave space for the separate front window: at a
            // length of 2.78 the last of four windows ends at 2.26 and the front one begins at
            // 2.44.
            for (float x = 0.4f; x + 0.4f < L - 0.3f; x += 0.5f)
                c.box(x, x + 0.36f, 0.72f, 0.88f, 0.04f, hex(kGlass));
            c.box(L - 0.34f, L - 0.1f, 0.72f, 0.88f, 0.04f, hex(kGlass));
            c.box(0.7f, L * 0.7f, 0.95f, 1.06f, 0.03f, hex(kWhite));
            c.wheel(0.42f, 0.17f);
            c.wheel(L - 0.42f, 0.17f);
            return {0.7f, L * 0.7f, 1.06f};
        }
        case CarShape::CityBus: {
            drawTub(c, 0.13f, 0.45f);
            c.box(0.03f, L - 0.03f, 0.43f, 1.07f, 0.12f, c.body);
            for (float x = 0.3f; x + 0.3f < L - 0.1f; x += 0.42f)
                c.box(x, x + 0.34f, 0.74f, 0.96f, 0.03f, hex(kGlass));
            // The door is painted before the white stripe, so the stripe runs on across it.
            c.box(L - 0.35f, L - 0.12f, 0.46f, 0.9f, 0.02f, hex(kTrim));
            c.box(0.1f, L - 0.1f, 0.62f, 0.66f, 0.f, hex(kWhite));
            c.box(L - 0.2f, L - 0.03f, 0.98f, 1.04f, 0.f, hex(0xffd23f));
            c.wheel(0.55f, 0.17f);
            c.wheel(L - 0.55f, 0.17f);
            return {0.25f, L - 0.25f, 1.1f};
        }
        case CarShape::BoxTruck: {
            drawTub(c, 0.13f, 0.45f);
            // The cabin's own roof line is dropped because the cargo box behind it is higher; the
            // box's roof is returned below.
            drawCabin(c, L - 0.85f, L - 0.15f, 0.8f, 0.06f, roof);
            c.box(0.02f, L - 0.95f, 0.41f, 1.15f, 0.05f, hex(kWhite));
            // The cargo box is white on every skin, so this band carries the skin's colour onto
            // it.
            c.box(0.08f, L - 1.f, 0.72f, 0.86f, 0.f, c.body);
            c.wheel(0.5f, 0.17f);
            c.wheel(L - 0.5f, 0.17f);
            return {0.02f, L - 0.95f, 1.15f};
        }
        case CarShape::FireTruck: {
            drawTub(c, 0.13f, 0.45f);
            c.box(L - 0.78f, L - 0.04f, 0.43f, 0.88f, 0.08f, c.body);
            c.box(L - 0.4f, L - 0.08f, 0.62f, 0.82f, 0.03f, hex(kGlass));
            c.box(0.04f, L - 0.8f, 0.43f, 0.8f, 0.05f, c.body);
            // The lockers have a fixed pitch and the last ends at 1.51 cells. The rear body ends
            // at L - 0.8, so the car must be at least 2.31 long to hold them; at 2.78 it ends at
            // 1.98.
            for (int i = 0; i < 3; ++i) {
                const float x = 0.15f + 0.48f * static_cast<float>(i);
                c.box(x, x + 0.4f, 0.5f, 0.74f, 0.02f, hex(kHub));
            }
            // The ladder: two rails with upright rungs between them. The lower rail comes first
            // and the upper one last, so the rungs cross the one and end under the other.
            c.box(0.04f, L - 0.3f, 0.86f, 0.9f, 0.f, hex(kHub));
            for (float x = 0.1f; x < L - 0.35f; x += 0.18f)
                c.box(x, x + 0.03f, 0.82f, 0.94f, 0.f, hex(kHub));
            c.box(0.04f, L - 0.3f, 0.94f, 0.98f, 0.f, hex(kHub));
            c.canvas.fill(circle({c.X(L - 0.3f), c.Y(0.94f)}, 0.07f * c.u),
                          solid(c.tone(0x3b82f6)));
            c.wheel(0.45f, 0.17f);
            c.wheel(L - 0.45f, 0.17f);
            // Gives the cab's roof and not the ladder, so roof lights stand at the front.
            return {L - 0.7f, L - 0.1f, 0.88f};
        }
    }
    // Each case above returns, so only a shape without a case gets here. Its roof line lies at
    // height 0.
    return {};
}

// Runs after drawShape, so the paint lies over whatever that drew, wheels included. Only the light
// bar needs the roof line; the other patterns stay on the side of the body.
void drawPattern(const CarSide& c, CarPattern pattern, const RoofLine& roof) {
    const float L = c.length();
    switch (pattern) {
        // Nothing is left to paint: the two-tone look comes from drawCar, which passes the accent
        // colour as the roof.
        case CarPattern::Plain:
        case CarPattern::TwoTone:
            break;
        case CarPattern::RacingStripes: {
            c.box(0.06f, L - 0.06f, 0.4f, 0.45f, 0.f, c.accent);
            const Vec2 disc(c.X(L * 0.48f), c.Y(0.3f));
            // The white disc is 0.04 cells smaller in radius than this one, which leaves an accent
            // ring round it.
            c.canvas.fill(circle(disc, 0.13f * c.u), solid(c.tone(c.accent)));
            c.canvas.fill(circle(disc, 0.09f * c.u), solid(c.tone(kWhite)));
            c.box(L * 0.48f - 0.015f, L * 0.48f + 0.015f, 0.24f, 0.36f, 0.f, hex(kTrim));
            break;
        }
        case CarPattern::CheckerBand: {
            int i = 0;
            // Adding the column and the row alternates the colours both ways: column 0 has accent
            // below and white above, and column 1 the reverse. Squares are 0.1 long and 0.05 high,
            // so the two rows span heights 0.27 to 0.37.
            for (float x = 0.2f; x + 0.1f < L - 0.2f; x += 0.1f, ++i)
                for (int row = 0; row < 2; ++row)
                    c.box(x, x + 0.1f, 0.27f + 0.05f * static_cast<float>(row),
                          0.32f + 0.05f * static_cast<float>(row), 0.f,
                          (i + row) % 2 == 0 ? c.accent : hex(kWhite));
            break;
        }
        case CarPattern::LightBar:
            c.box(L * 0.28f, L * 0.72f, 0.17f, 0.4f, 0.04f, c.accent);
            // The red and blue halves meet at the middle of the roof, each 0.25 cells long, and
            // stand on its upper face.
            c.box((roof.from + roof.to) * 0.5f - 0.25f, (roof.from + roof.to) * 0.5f, roof.top,
                  roof.top + 0.08f, 0.03f, hex(0xff2d3c));
            c.box((roof.from + roof.to) * 0.5f, (roof.from + roof.to) * 0.5f + 0.25f, roof.top,
                  roof.top + 0.08f, 0.03f, hex(0x2d6bff));
            break;
        case CarPattern::SideStripe:
            c.box(0.12f, L - 0.12f, 0.26f, 0.34f, 0.02f, c.accent);
            break;
    }
}

// `at` is the middle of the car on the ground line. `copy` picks the paint and, together with the
// length, the shape, so two copies of one skin can differ in both.
void drawCar(Canvas& canvas, const Skins::CarSkinDesign& skin, int cells, int copy, Vec2 at,
             float unit, Tone tone) {
    const Skins::CarPaint& paint = skin.PaintOf(copy);
    // A car is slightly shorter than its cells: 3 cells give 2.78, about 200 pixels at 72 a cell.
    const float L = static_cast<float>(cells) - 0.22f;
    CarSide side{canvas, tone, at.x - L * unit * 0.5f, at.x + L * unit * 0.5f,
                 at.y,   unit, hex(paint.body),        hex(paint.accent)};
    // The ground shadow goes first so that the tyres stand on it. It is a little wider than the
    // car, 0.55 of the length to either side of the middle.
    canvas.fillSoft(ellipse({at.x, at.y}, {L * unit * 0.55f, unit * 0.08f}),
                    solid(hex(0x000000, 0.25f)), 6.f);
    const Color roof = skin.pattern == CarPattern::TwoTone ? hex(paint.accent) : hex(paint.body);
    // The shape has to be drawn before the pattern, which needs the returned roof line and is
    // painted on top.
    const RoofLine line = drawShape(side, skin.ShapeOf(cells, copy), roof);
    drawPattern(side, skin.pattern, line);
}

// The skin's long kind behind, its short kind in front.
void drawCarSkin(Canvas& canvas, const Skins::CarSkinDesign& skin, bool locked) {
    const Tone tone{locked};
    // Different scales give the depth: 72 pixels a cell at the back against 98 in front. The
    // two-cell car is still the shorter one, about 174 pixels against 200. Painting the long car
    // first lets a tall front car overlap it.
    drawCar(canvas, skin, 3, 1, {120.f, 116.f}, 72.f, tone);
    drawCar(canvas, skin, 2, 0, {136.f, 232.f}, 98.f, tone);
    if (locked) drawPadlock(canvas, {206.f, 52.f}, 70.f);
}

// [SECTION] environments

// A stretch of the skin's world: sky, ground, a building and trees beyond a road, the board's
// asphalt with a bay line in front, and one of its obstacles.
void drawWorld(Canvas& canvas, const Skins::EnvironmentSkinDesign& e, bool wide, Tone tone) {
    const float w = static_cast<float>(canvas.width()), h = static_cast<float>(canvas.height());
    // One layout serves both sizes: 256 rows give 1 and 512 give 2, where a width of 768 is 384
    // units. Every length below is in these units and has to be multiplied by k.
    const float k = h / 256.f;  // the drawing is laid out for 256 rows
    const float margin = 8.f * k;
    const Shape card =
        roundedBox({w * 0.5f, h * 0.5f}, {w * 0.5f - margin, h * 0.5f - margin}, 34.f * k);
    canvas.fillSoft(moved(card, {0.f, 4.f * k}), solid(hex(0x000000, 0.25f)), 5.f * k);
    canvas.fill(card, verticalGradient(margin, h * 0.5f,
                                       tone(mix(hex(e.sky), hex(0xffffff), 0.35f)), tone(e.sky)));
    // Fills a strip between two rows of the 256-row layout. The box is twice as wide as the
    // canvas, so only the card limits it at the sides and its rounded corners survive.
    auto band = [&](float top, float bottom, Color c) {
        canvas.fill(intersect(card, roundedBox({w * 0.5f, (top + bottom) * 0.5f * k},
                                               {w, (bottom - top) * 0.5f * k}, 0.f)),
                    solid(tone(c)));
    };
    // The bands overlap and the later one wins, so their order matters: the dark ground shows only
    // from 150 to 160, where the sidewalk begins. The last band runs to 260, past the card's lower
    // edge at 248, and is clipped there.
    band(120.f, 170.f, hex(e.ground));
    band(150.f, 170.f, hex(e.groundDark));
    band(160.f, 168.f, hex(e.sidewalk));
    band(168.f, 200.f, hex(e.roadAsphalt));
    band(182.f, 186.f, hex(e.roadLine));
    band(200.f, 206.f, hex(e.curbLight));
    band(206.f, 260.f, hex(e.boardAsphalt));
    // Bay lines every 70 units, as many as the width holds: 40, 110, 180 and 250 on the small
    // card, and one more at 320 on the wide one.
    for (float x = 40.f; x < w / k; x += 70.f)
        canvas.fill(intersect(card, roundedBox({x * k, 230.f * k}, {3.f * k, 24.f * k}, 0.f)),
                    solid(tone(e.boardLine)));

    // Draws a house round the column cx, standing on row 150. The index picks wall and roof
    // colours and wraps after four, so both tables need at least four entries.
    auto house = [&](float cx, float width, int i) {
        const float base = 150.f, wallTop = 104.f;
        const Color wall = hex(e.walls[static_cast<std::size_t>(i) % 4]);
        const Color roof = hex(e.roofs[static_cast<std::size_t>(i) % 4]);
        canvas.fill(roundedBox({cx * k, (base + wallTop) * 0.5f * k},
                               {width * 0.5f * k, (base - wallTop) * 0.5f * k}, 3.f * k),
                    solid(tone(wall)));
        // Desert houses get a flat slab that overhangs by 3 units. The others get a gable 30 units
        // high that overhangs by 6.
        if (e.style == Skins::SceneryStyle::Desert) {
            canvas.fill(
                roundedBox({cx * k, wallTop * k}, {(width * 0.5f + 3.f) * k, 6.f * k}, 3.f * k),
                solid(tone(roof)));
        } else {
            canvas.fill(grow(polygon({{(cx - width * 0.5f - 6.f) * k, wallTop * k},
                                      {cx * k, (wallTop - 30.f) * k},
                                      {(cx + width * 0.5f + 6.f) * k, wallTop * k}}),
                             2.f * k),
                        solid(tone(roof)));
            // The snow covers the top 8 of the gable's 30 rows and has to follow the roof, or it
            // would be painted over.
            if (e.style == Skins::SceneryStyle::Winter)
                canvas.fill(grow(polygon({{(cx - 10.f) * k, (wallTop - 22.f) * k},
                                          {cx * k, (wallTop - 30.f) * k},
                                          {(cx + 10.f) * k, (wallTop - 22.f) * k}}),
                                 2.f * k),
                            solid(tone(0xffffff)));
        }
        // The door is 24 units high and centred on 138, so it ends exactly on the base at 150.
        // Door and window shift with the house's width but keep their size.
        canvas.fill(roundedBox({(cx - width * 0.2f) * k, 138.f * k}, {6.f * k, 12.f * k}, 2.f * k),
                    solid(tone(0x8a5a3c)));
        canvas.fill(roundedBox({(cx + width * 0.18f) * k, 124.f * k}, {8.f * k, 7.f * k}, 2.f * k),
                    solid(tone(0x6fb7e8)));
    };
    // `size` scales a tree upwards from its foot at row 152, so small and large trees stand on the
    // same line.
    auto tree = [&](float cx, float size) {
        const float base = 152.f;
        switch (e.style) {
            case Skins::SceneryStyle::Town:
                canvas.fill(
                    roundedBox({cx * k, (base - 10.f * size) * k}, {3.f * k, 12.f * size * k}, 1.f),
                    solid(tone(e.trunk)));
                // The crown reaches down to 14 units above the foot and the trunk up to 22, so
                // they overlap and no gap opens at any size.
                canvas.fill(circle({cx * k, (base - 32.f * size) * k}, 18.f * size * k),
                            solid(tone(e.leaf)));
                canvas.fill(circle({(cx + 6.f) * k, (base - 40.f * size) * k}, 9.f * size * k),
                            solid(tone(e.leafLight)));
                break;
            case Skins::SceneryStyle::Winter:
                // Two tiers, the lower one first. At size 1 they span rows 126 to 148 and 106 to
                // 128, so the upper tier covers the lower one's tip.
                for (int t = 0; t < 2; ++t) {
                    const float top = base - (26.f + 20.f * static_cast<float>(t)) * size;
                    const float half = (16.f - 4.f * static_cast<float>(t)) * size;
                    canvas.fill(polygon({{(cx - half) * k, (top + 22.f * size) * k},
                                         {cx * k, top * k},
                                         {(cx + half) * k, (top + 22.f * size) * k}}),
                                solid(tone(t == 0 ? e.leafDark : e.leaf)));
                    // Snow on the tip: 0.45 of the width over 10 of the 22 rows is nearly the same
                    // proportion, so its edges follow the tier's slopes.
                    canvas.fill(polygon({{(cx - half * 0.45f) * k, (top + 10.f * size) * k},
                                         {cx * k, top * k},
                                         {(cx + half * 0.45f) * k, (top + 10.f * size) * k}}),
                                solid(tone(0xffffff)));
                }
                canvas.fill(roundedBox({cx * k, (base - 3.f) * k}, {3.f * k, 4.f * k}, 0.f),
                            solid(tone(e.trunk)));
                break;
            case Skins::SceneryStyle::Desert:
                canvas.fill(
                    capsule({cx * k, base * k}, {cx * k, (base - 44.f * size) * k}, 6.f * size * k),
                    solid(tone(e.leafDark)));
                // Each arm is an upright piece and a crosspiece to the stem. They share the elbow
                // point and the radius, so their round ends merge into a bend.
                canvas.fill(
                    capsule({(cx - 12.f * size) * k, (base - 18.f * size) * k},
                            {(cx - 12.f * size) * k, (base - 32.f * size) * k}, 4.f * size * k),
                    solid(tone(e.leaf)));
                canvas.fill(capsule({(cx - 12.f * size) * k, (base - 18.f * size) * k},
                                    {cx * k, (base - 18.f * size) * k}, 4.f * size * k),
                            solid(tone(e.leaf)));
                canvas.fill(
                    capsule({(cx + 11.f * size) * k, (base - 24.f * size) * k},
                            {(cx + 11.f * size) * k, (base - 38.f * size) * k}, 4.f * size * k),
                    solid(tone(e.leaf)));
                canvas.fill(capsule({(cx + 11.f * size) * k, (base - 24.f * size) * k},
                                    {cx * k, (base - 24.f * size) * k}, 4.f * size * k),
                            solid(tone(e.leaf)));
                break;
        }
    };
    // Both layouts are 256 units high, so houses and trees keep their scale and the wide one just
    // holds more of them. Its four houses use indices 0 to 3 and so take all four wall and roof
    // entries.
    if (wide) {  // 384 units across
        house(50.f, 50.f, 0);
        tree(98.f, 1.f);
        house(148.f, 52.f, 1);
        tree(196.f, 0.9f);
        house(248.f, 50.f, 2);
        tree(294.f, 1.1f);
        house(342.f, 46.f, 3);
    } else {  // 256 units across
        house(70.f, 56.f, 0);
        tree(124.f, 1.f);
        house(182.f, 50.f, 1);
        tree(228.f, 0.8f);
    }

    // One of the skin's obstacles on the board.
    const Vec2 o(w - 60.f * k, 230.f * k);
    // The obstacle hangs on o, 60 units from the right edge: column 196 on the small card and 324
    // on the wide one. Painted last, it stands in front of everything else.
    switch (e.style) {
        case Skins::SceneryStyle::Town:
            canvas.fill(roundedBox(o + Vec2(0.f, 14.f * k), {16.f * k, 4.f * k}, 2.f * k),
                        solid(tone(0x33353c)));
            canvas.fill(polygon({o + Vec2(-11.f * k, 12.f * k), o + Vec2(0.f, -26.f * k),
                                 o + Vec2(11.f * k, 12.f * k)}),
                        solid(tone(e.obstacleMain)));
            // Cutting the band with the cone's own triangle makes its ends follow the sloping
            // sides.
            canvas.fill(intersect(polygon({o + Vec2(-11.f * k, 12.f * k), o + Vec2(0.f, -26.f * k),
                                           o + Vec2(11.f * k, 12.f * k)}),
                                  roundedBox(o + Vec2(0.f, -4.f * k), {20.f * k, 4.f * k}, 0.f)),
                        solid(tone(e.obstacleStripe)));
            break;
        case Skins::SceneryStyle::Winter:
            // The two balls overlap by 3 units, which joins body and head. Hat and nose come after
            // the head because they lie on it.
            canvas.fill(circle(o + Vec2(0.f, 6.f * k), 12.f * k), solid(tone(0xfafcff)));
            canvas.fill(circle(o + Vec2(0.f, -12.f * k), 9.f * k), solid(tone(0xfafcff)));
            canvas.fill(roundedBox(o + Vec2(0.f, -22.f * k), {7.f * k, 6.f * k}, 1.f),
                        solid(tone(0x2b2b30)));
            canvas.fill(polygon({o + Vec2(2.f * k, -13.f * k), o + Vec2(12.f * k, -11.f * k),
                                 o + Vec2(2.f * k, -9.f * k)}),
                        solid(tone(0xff8a1f)));
            break;
        case Skins::SceneryStyle::Desert:
            canvas.fill(polygon({o + Vec2(-12.f * k, 2.f * k), o + Vec2(12.f * k, 2.f * k),
                                 o + Vec2(9.f * k, 16.f * k), o + Vec2(-9.f * k, 16.f * k)}),
                        solid(tone(0xc8553d)));
            // Painted after the pot, its rounded foot shows in front of the rim. The stem ends 30
            // units above o, exactly where the flower is centred.
            canvas.fill(capsule(o + Vec2(0.f, 0.f), o + Vec2(0.f, -22.f * k), 8.f * k),
                        solid(tone(e.obstacleMain)));
            canvas.fill(circle(o + Vec2(0.f, -30.f * k), 4.f * k), solid(tone(0xff7eb6)));
            break;
    }
}

void drawEnvironmentSkin(Canvas& canvas, const Skins::EnvironmentSkinDesign& e, bool wide,
                         bool locked) {
    drawWorld(canvas, e, wide, Tone{locked});
    // The position is in pixels of the 256 x 256 card and does not follow k. skinPictures asks for
    // a lock only at that size; a locked wide picture would need its own position and size.
    if (locked) drawPadlock(canvas, {206.f, 52.f}, 70.f);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] pictures

void drawComingSoon(Canvas& canvas) {
    const Vec2 c(128.f, 128.f);
    const Shape card = roundedBox(c, {116.f, 116.f}, 34.f);
    canvas.fillSoft(moved(card, {0.f, 4.f}), solid(hex(0x000000, 0.25f)), 5.f);
    canvas.fill(card, verticalGradient(12.f, 244.f, hex(0xb8c2d3), hex(0x8794ab)));
    // A question mark. The arc sweeps 225 degrees, from the left over the top to the lower right,
    // and ends at 45 degrees: 34 times 0.707 is about 24, which is where the first capsule starts.
    // The capsules' radius of 10 is half the arc's thickness, so the stroke keeps its width
    // through the bend and down the stem.
    const Shape mark = unite({arc(c + Vec2(0.f, -30.f), 34.f, 20.f, 180.f, 405.f),
                              capsule(c + Vec2(24.f, -6.f), c + Vec2(0.f, 14.f), 10.f),
                              capsule(c + Vec2(0.f, 14.f), c + Vec2(0.f, 28.f), 10.f),
                              circle(c + Vec2(0.f, 62.f), 13.f)});
    // The grown mark goes underneath and leaves a dark border 8 pixels wide round the white one.
    canvas.fill(grow(mark, 8.f), solid(hex(0x4b566b)));
    canvas.fill(mark, solid(hex(0xffffff)));
}

// Adds two pictures for each car skin and three for each environment skin. The draw functions keep
// references to the table entries and run later, when a picture is rendered, so the tables must
// stay alive and unmoved as long as the list is used. Ids become part of the file names and so
// must be unique within their table, or one picture would overwrite another.
std::vector<Picture> skinPictures() {
    std::vector<Picture> all;
    for (const Skins::CarSkinDesign& skin : Skins::CarSkinDesigns()) {
        const std::string base = "store/car_" + skin.id;
        all.push_back(
            {base + ".png", 256, 256, [&skin](Canvas& c) { drawCarSkin(c, skin, false); }});
        all.push_back(
            {base + "_locked.png", 256, 256, [&skin](Canvas& c) { drawCarSkin(c, skin, true); }});
    }
    for (const Skins::EnvironmentSkinDesign& e : Skins::EnvironmentSkinDesigns()) {
        const std::string base = "store/environment_" + e.id;
        all.push_back({base + ".png", 256, 256,
                       [&e](Canvas& c) { drawEnvironmentSkin(c, e, false, false); }});
        all.push_back({base + "_locked.png", 256, 256,
                       [&e](Canvas& c) { drawEnvironmentSkin(c, e, false, true); }});
        // The preview has twice the rows of the card, so drawWorld doubles its layout and 768
        // pixels hold the 384 units of the wide scene.
        all.push_back({base + "_preview.png", 768, 512,
                       [&e](Canvas& c) { drawEnvironmentSkin(c, e, true, false); }});
    }
    return all;
}

}  // namespace Kestrel::pictures
