/*
 * Appends the geometry of trees, buildings, street furniture and ground pieces to a MeshBuilder
 * that the caller owns. Nothing is kept between calls and no scene objects are made, so one
 * builder can collect many pieces, each part carrying its own colour. Pieces that take an
 * EnvironmentLook draw their colours from it, and several also change shape with its scenery
 * style. Pieces with a yaw are laid out in a local frame whose front is -z and whose origin is on
 * the ground, then turned into place through Frame.
 */
#include "content/models/scenery_pieces.h"

#include <algorithm>
#include <cmath>

#include "content/models/model_colors.h"
#include "content/models/model_parts.h"

namespace Kestrel::Models {

using gridlock::Color;
using gridlock::MeshBuilder;
namespace P = Palette;

namespace {

// Places points of a piece's own frame (turned by the piece's yaw about `at`).
struct Frame {
    glm::vec3 at;
    glm::quat q;
    // Turns the offset first and then moves it to the piece. This places only a part's centre: the
    // part's own orientation has to be passed as `q` too, or it would sit in the right spot but
    // stay unturned.
    glm::vec3 operator()(glm::vec3 local) const { return at + q * local; }
};

}  // namespace

namespace {

// `at` is the foot of the trunk and `s` scales every measure, offsets included. The crown's
// underside is at 0.575 and the trunk's top at 0.7, so the trunk ends inside the leaves and no gap
// shows.
void addRoundTree(MeshBuilder& b, const EnvironmentLook& look, glm::vec3 at, float s) {
    addFrustum(b, at, 0.11f * s, 0.08f * s, 0.7f * s, 6, Color::hex(look.trunk));
    addBlob(b, at + glm::vec3(0.f, 1.05f * s, 0.f), glm::vec3(1.f, 0.95f, 1.f) * s, 5, 8,
            Color::hex(look.leaf));
    addBlob(b, at + glm::vec3(0.22f * s, 1.35f * s, -0.12f * s), glm::vec3(0.6f) * s, 4, 7,
            Color::hex(look.leafLight));
}

// The crown spans heights 0.7 to 2.2 (times `s`) and swallows the top 0.2 of the trunk.
void addTallTree(MeshBuilder& b, const EnvironmentLook& look, glm::vec3 at, float s) {
    addFrustum(b, at, 0.1f * s, 0.07f * s, 0.9f * s, 6, Color::hex(look.trunk));
    addBlob(b, at + glm::vec3(0.f, 1.45f * s, 0.f), glm::vec3(0.7f, 1.5f, 0.7f) * s, 5, 8,
            Color::hex(look.leafDark));
}

// Two overlapping cones: the lower tier spans 0.3 to 1.2 and the upper 0.8 to 1.6, both times `s`.
// The snow is extra cones over the same tiers, so changing a tier means changing its snow as well.
void addPine(MeshBuilder& b, const EnvironmentLook& look, glm::vec3 at, float s, bool snowy) {
    addFrustum(b, at, 0.09f * s, 0.07f * s, 0.4f * s, 6, Color::hex(look.trunk));
    addCone(b, at + glm::vec3(0.f, 0.3f * s, 0.f), 0.55f * s, 0.9f * s, 8,
            Color::hex(look.leafDark));
    addCone(b, at + glm::vec3(0.f, 0.8f * s, 0.f), 0.42f * s, 0.8f * s, 8, Color::hex(look.leaf));
    if (!snowy) return;
    // Snow on each tier's shoulders and on the tip.
    addCone(b, at + glm::vec3(0.f, 0.72f * s, 0.f), 0.36f * s, 0.48f * s, 8, P::kWhitePaint);
    // Ends at 1.6 like the green tip, but is wider at its base: 0.22 against about 0.18 for the
    // green cone at that height, so the snow covers it.
    addCone(b, at + glm::vec3(0.f, 1.26f * s, 0.f), 0.22f * s, 0.34f * s, 8, P::kWhitePaint);
}

// A palm: a leaning trunk of rings and a crown of drooping fronds.
void addPalm(MeshBuilder& b, const EnvironmentLook& look, glm::vec3 at, float s) {
    // Climbs the trunk ring by ring; after the loop it is the top of the trunk, where the crown
    // goes.
    glm::vec3 p = at;
    for (int i = 0; i < 6; ++i) {
        addFrustum(b, p, 0.1f * s, 0.085f * s, 0.3f * s, 6,
                   i % 2 == 0 ? Color::hex(look.trunk) : Color::hex(0xa8774a));
        // Each step is 0.28 up for a ring 0.3 tall, so the rings overlap slightly. Six steps put
        // the top 0.24 sideways and 1.68 up, times `s`.
        p += glm::vec3(0.04f * s, 0.28f * s, 0.f);
    }
    for (int i = 0; i < 6; ++i) {
        const float a = 60.f * static_cast<float>(i);
        // The right-hand turn applies first: the frond droops 28 degrees about its own z axis,
        // then swings round the trunk. Swapping the two would tilt the whole ring of fronds to one
        // side.
        const glm::quat q = turn({0.f, a, 0.f}) * turn({0.f, 0.f, -28.f});
        // The centre lies about half the frond's 0.85 length out along its own axis, so the inner
        // end meets the trunk.
        addBlob(b, p + q * glm::vec3(0.42f * s, -0.02f * s, 0.f),
                glm::vec3(0.85f, 0.08f, 0.26f) * s, 3, 6,
                i % 2 == 0 ? Color::hex(look.leaf) : Color::hex(look.leafDark), q);
    }
    addBlob(b, p, glm::vec3(0.2f * s), 3, 6, Color::hex(0x7a5230));
}

// A saguaro: a ribbed column with two raised arms.
void addCactus(MeshBuilder& b, const EnvironmentLook& look, glm::vec3 at, float s) {
    const Color green = Color::hex(look.leafDark), light = Color::hex(look.leaf);
    addCylinder(b, at, 0.16f * s, 1.3f * s, 8, green);
    // A ball as wide as the column, centred on its top, rounds the end off; the arms below are
    // capped the same way.
    addBlob(b, at + glm::vec3(0.f, 1.3f * s, 0.f), glm::vec3(0.32f * s), 4, 8, green);
    for (float side : {-1.f, 1.f}) {
        // The two arms leave the column at different heights.
        const float h = side > 0.f ? 0.55f : 0.75f;
        // The arm starts at 0.14, inside the column's 0.16 radius, and runs 0.3 outwards to 0.44,
        // far enough to join the upright part at 0.42.
        addCylinder(b, at + glm::vec3(side * 0.14f, h * s, 0.f), 0.09f * s, 0.3f * s, 6, light,
                    turn({0.f, 0.f, side * -90.f}));
        addCylinder(b, at + glm::vec3(side * 0.42f, h * s, 0.f), 0.09f * s, 0.42f * s, 6, light);
        addBlob(b, at + glm::vec3(side * 0.42f, (h + 0.42f) * s, 0.f), glm::vec3(0.18f * s), 3, 6,
                light);
    }
}

}  // namespace

// The style decides first, and only Town uses `kind` as named. Winter makes every tree a snowy
// pine, with Tall 1.25 times larger. Desert turns Round into a palm and the others into cacti,
// with Pine at three quarters of the size. A new style needs its own case here, or it gets the
// town trees.
void addTree(MeshBuilder& b, const EnvironmentLook& look, glm::vec3 at, float size, TreeKind kind) {
    switch (look.style) {
        case Skins::SceneryStyle::Winter:
            addPine(b, look, at, kind == TreeKind::Tall ? size * 1.25f : size, true);
            return;
        case Skins::SceneryStyle::Desert:
            if (kind == TreeKind::Round)
                addPalm(b, look, at, size);
            else
                addCactus(b, look, at, kind == TreeKind::Tall ? size : size * 0.75f);
            return;
        case Skins::SceneryStyle::Town:
            break;
    }
    switch (kind) {
        case TreeKind::Round:
            addRoundTree(b, look, at, size);
            break;
        case TreeKind::Tall:
            addTallTree(b, look, at, size);
            break;
        case TreeKind::Pine:
            addPine(b, look, at, size, false);
            break;
    }
}

// The blobs reach slightly below `at`: the main one is centred at 0.22 and is 0.5 high, so its
// underside is at -0.03 times `size`. That keeps the bush from hovering over the ground.
void addBush(MeshBuilder& b, const EnvironmentLook& look, glm::vec3 at, float size) {
    if (look.style == Skins::SceneryStyle::Desert) {
        // A dry shrub by a rock.
        addBlob(b, at + glm::vec3(0.f, 0.14f * size, 0.f), glm::vec3(0.5f, 0.3f, 0.45f) * size, 4,
                6, Color::hex(look.leafDark));
        addBlob(b, at + glm::vec3(0.3f * size, 0.1f * size, 0.1f * size),
                glm::vec3(0.4f, 0.24f, 0.34f) * size, 3, 6, Color::hex(look.sidewalkEdge));
        return;
    }
    const bool snow = look.style == Skins::SceneryStyle::Winter;
    addBlob(b, at + glm::vec3(0.f, 0.22f * size, 0.f), glm::vec3(0.7f, 0.5f, 0.6f) * size, 4, 7,
            snow ? P::kWhitePaint : Color::hex(look.leaf));
    addBlob(b, at + glm::vec3(0.22f * size, 0.18f * size, 0.1f * size),
            glm::vec3(0.45f, 0.38f, 0.45f) * size, 4, 6,
            snow ? Color::hex(look.groundDark) : Color::hex(look.leafLight));
}

// `size` is the outer footprint, frame included. The soil lies from 0.12 to 0.13, right on top of
// the frame box, and the dots reach down to 0.11, so they sit in the soil.
void addFlowerBed(MeshBuilder& b, const EnvironmentLook& look, glm::vec3 at, glm::vec2 size,
                  int seed) {
    addRoundedBox(b, at + glm::vec3(0.f, 0.06f, 0.f), {size.x, 0.12f, size.y}, 0.04f, 1,
                  Color::hex(look.trunk));
    addBox(b, at + glm::vec3(0.f, 0.125f, 0.f), {size.x - 0.1f, 0.01f, size.y - 0.1f},
           look.style == Skins::SceneryStyle::Winter ? P::kWhitePaint : Color::hex(0x7a5a3c));
    // Flowers in town, snowballs in winter, pebbles in the desert.
    const Color town[] = {P::kFlowerPink, P::kFlowerYellow, P::kFlowerWhite};
    const Color winter[] = {P::kWhitePaint, Color::hex(look.groundDark), P::kWhitePaint};
    const Color desert[] = {Color::hex(look.sidewalkEdge), Color::hex(look.roofs[0]),
                            Color::hex(look.sidewalk)};
    const Color* dots = look.style == Skins::SceneryStyle::Winter   ? winter
                        : look.style == Skins::SceneryStyle::Desert ? desert
                                                                    : town;
    // One dot per 0.28 of length, rounded down, and at least one: a side of 1.0 gives 3, a side of
    // 0.2 still gives 1. The minimum also keeps the divisions below from dividing by zero.
    int nx = std::max(1, static_cast<int>(size.x / 0.28f));
    int nz = std::max(1, static_cast<int>(size.y / 0.28f));
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j) {
            // Cell centres as fractions from -0.5 to 0.5; three columns give -1/3, 0 and 1/3.
            float x = (static_cast<float>(i) + 0.5f) / static_cast<float>(nx) - 0.5f;
            float z = (static_cast<float>(j) + 0.5f) / static_cast<float>(nz) - 0.5f;
            glm::vec3 p = at + glm::vec3(x * (size.x - 0.15f), 0.18f, z * (size.y - 0.15f));
            // The cast to an unsigned type comes before the modulo, so a negative sum still gives
            // an index from 0 to 2. All three palettes must therefore hold three colours.
            Color c = dots[static_cast<std::size_t>(i * 7 + j * 3 + seed) % 3];
            addBlob(b, p, glm::vec3(0.14f), 3, 5, c);
        }
}

// `fp` is the wall footprint, x along the front and y in depth; roof, parapet and panels extend
// beyond it, so leave some room between neighbours.
void addHouse(MeshBuilder& b, const EnvironmentLook& look, glm::vec3 at, float yawDegrees,
              glm::vec2 fp, Color wall, Color roof) {
    Frame f{at, yaw(yawDegrees)};
    const float wallHeight = 1.3f, roofHeight = 0.8f;
    addRoundedBox(b, f({0.f, wallHeight * 0.5f, 0.f}), {fp.x, wallHeight, fp.y}, 0.05f, 1, wall,
                  f.q);
    if (look.style == Skins::SceneryStyle::Desert) {
        // Adobe: a flat roof behind a low parapet, beams poking out under it.
        addRoundedBox(b, f({0.f, wallHeight + 0.08f, 0.f}), {fp.x + 0.06f, 0.16f, fp.y + 0.06f},
                      0.04f, 1, roof, f.q);
        // Beams at -0.375, -0.125, 0.125 and 0.375 of the width. Each starts 0.12 in front of the
        // wall and runs 0.2 back, so its end is buried in it.
        for (int i = 0; i < 4; ++i)
            addCylinder(b,
                        f({-fp.x * 0.375f + fp.x * 0.25f * static_cast<float>(i),
                           wallHeight - 0.15f, -fp.y * 0.5f - 0.12f}),
                        0.04f, 0.2f, 6, Color::hex(look.trunk), f.q * turn({90.f, 0.f, 0.f}));
        float front = -fp.y * 0.5f - 0.01f;
        addRoundedBox(b, f({-fp.x * 0.2f, 0.4f, front}), {0.36f, 0.78f, 0.04f}, 0.08f, 1, P::kDoor,
                      f.q);
        addRoundedBox(b, f({fp.x * 0.22f, 0.82f, front}), {0.36f, 0.36f, 0.04f}, 0.1f, 1,
                      P::kWindow, f.q);
        return;
    }
    // A gable roof: a box tapered to a ridge along x, with eaves.
    addRoundedBox(b, f({0.f, wallHeight + roofHeight * 0.5f - 0.02f, 0.f}),
                  {fp.x + 0.24f, roofHeight, fp.y + 0.3f}, 0.03f, 1, roof, f.q,
                  gridlock::Taper{{1.f, 0.06f}, 0.f});
    // The chimney spans heights 1.56 to 2.16 and so clears the ridge at 2.08; change it together
    // with the wall or roof height.
    addBox(b, f({fp.x * 0.3f, wallHeight + roofHeight * 0.7f, 0.1f}), {0.22f, 0.6f, 0.22f},
           Color::hex(0xb0604d), f.q);
    // Door and windows on the front (-z), windows on the sides.
    float front = -fp.y * 0.5f - 0.01f;
    addBox(b, f({-fp.x * 0.2f, 0.38f, front}), {0.34f, 0.72f, 0.04f}, P::kDoor, f.q);
    addBox(b, f({fp.x * 0.2f, 0.78f, front}), {0.44f, 0.38f, 0.04f}, P::kWindow, f.q);
    // The glazing bar is set 0.01 further out and is thicker than the window, so its face stands
    // in front of the glass instead of flickering in the same plane.
    addBox(b, f({fp.x * 0.2f, 0.78f, front - 0.01f}), {0.5f, 0.05f, 0.05f}, P::kAwningWhite, f.q);
    for (float s : {-1.f, 1.f})
        addBox(b, f({s * (fp.x * 0.5f + 0.01f), 0.8f, 0.f}), {0.04f, 0.36f, fp.y * 0.4f},
               P::kWindow, f.q);
}

// Takes no look, so a shop has the same shape and trim in every scenery style; only wall and
// awning colours vary.
void addShop(MeshBuilder& b, glm::vec3 at, float yawDegrees, glm::vec2 fp, Color wall,
             Color awning) {
    Frame f{at, yaw(yawDegrees)};
    const float height = 1.6f;
    addRoundedBox(b, f({0.f, height * 0.5f, 0.f}), {fp.x, height, fp.y}, 0.05f, 1, wall, f.q);
    addRoundedBox(b, f({0.f, height + 0.05f, 0.f}), {fp.x + 0.1f, 0.1f, fp.y + 0.1f}, 0.03f, 1,
                  Color::hex(0xf1ece2), f.q);
    // Panels 0.04 thick centred 0.01 outside the wall stand 0.03 proud of it and reach 0.01 into
    // it, so no faces coincide.
    float front = -fp.y * 0.5f - 0.01f;
    // Shop window, door, and a striped awning leaning out over them.
    addBox(b, f({fp.x * 0.12f, 0.62f, front}), {fp.x * 0.56f, 0.62f, 0.04f}, P::kWindow, f.q);
    addBox(b, f({-fp.x * 0.32f, 0.45f, front}), {0.36f, 0.86f, 0.04f}, P::kDoor, f.q);
    // Stripes are about 0.3 wide and stretched to fill the front exactly: a width of 2 gives 6
    // stripes of 0.333. Very narrow shops still get three.
    const int stripes = std::max(3, static_cast<int>(fp.x / 0.3f));
    float seg = fp.x / static_cast<float>(stripes);
    // The tilt is applied in the shop's own frame before the yaw, so the awning's street edge
    // drops and its wall edge rises whichever way the shop faces.
    glm::quat tilt = f.q * glm::angleAxis(glm::radians(-25.f), glm::vec3(1, 0, 0));
    for (int i = 0; i < stripes; ++i) {
        float x = -fp.x * 0.5f + seg * (static_cast<float>(i) + 0.5f);
        addBox(b, f({x, 1.12f, front - 0.22f}), {seg, 0.04f, 0.5f},
               i % 2 == 0 ? awning : P::kAwningWhite, tilt);
    }
    for (float s : {-1.f, 1.f})
        addBox(b, f({s * (fp.x * 0.5f + 0.01f), 0.9f, 0.f}), {0.04f, 0.4f, fp.y * 0.5f}, P::kWindow,
               f.q);
}

// The backrest is at +z, so someone sitting looks towards -z before the yaw.
void addBench(MeshBuilder& b, glm::vec3 at, float yawDegrees) {
    Frame f{at, yaw(yawDegrees)};
    for (float s : {-1.f, 1.f})
        addBox(b, f({s * 0.32f, 0.14f, 0.f}), {0.06f, 0.28f, 0.32f}, P::kPole, f.q);
    addBox(b, f({0.f, 0.29f, 0.f}), {0.85f, 0.05f, 0.32f}, P::kBenchWood, f.q);
    addBox(b, f({0.f, 0.48f, 0.15f}), {0.85f, 0.16f, 0.04f}, P::kBenchWood, f.q);
}

void addStreetLamp(MeshBuilder& b, glm::vec3 at, float yawDegrees) {
    Frame f{at, yaw(yawDegrees)};
    // Base and post stand on the turning axis and go straight at `at`; the yaw matters for the arm
    // and head, which reach out towards -z.
    addCylinder(b, at, 0.07f, 0.1f, 8, P::kPole);
    addCylinder(b, at, 0.04f, 1.9f, 6, P::kPole);
    addBox(b, f({0.f, 1.88f, -0.18f}), {0.06f, 0.05f, 0.4f}, P::kPole, f.q);
    addRoundedBox(b, f({0.f, 1.82f, -0.36f}), {0.2f, 0.1f, 0.26f}, 0.04f, 1, P::kPole, f.q);
    // Reaches 0.015 below the head's underside at 1.77, so the glow shows from beneath.
    addBox(b, f({0.f, 1.765f, -0.36f}), {0.15f, 0.02f, 0.2f}, P::kLampGlow, f.q);
}

void addHydrant(MeshBuilder& b, glm::vec3 at) {
    addCylinder(b, at, 0.09f, 0.36f, 8, P::kBarrierRed);
    addBlob(b, at + glm::vec3(0.f, 0.36f, 0.f), glm::vec3(0.18f), 4, 8, P::kBarrierRed);
    addCylinder(b, at + glm::vec3(-0.14f, 0.2f, 0.f), 0.04f, 0.28f, 6, P::kBarrierRed,
                turn({0.f, 0.f, 90.f}));
}

void addSidewalk(MeshBuilder& b, const EnvironmentLook& look, glm::vec2 from, glm::vec2 to) {
    // The corners may come in either order. Each side should be longer than 0.16, or the inset
    // below leaves no paving inside the edge.
    glm::vec2 lo = glm::min(from, to), hi = glm::max(from, to);
    glm::vec2 size = hi - lo, mid = (lo + hi) * 0.5f;
    const float h = 0.06f;
    // The slab goes from -0.01 to 0.05, with its foot under the ground; the paving lies 0.001
    // above its top so the two do not fight for the same pixels.
    addBox(b, {mid.x, h * 0.5f - 0.01f, mid.y}, {size.x, h, size.y}, Color::hex(look.sidewalkEdge));
    addFlat(b, lo + glm::vec2(0.08f), hi - glm::vec2(0.08f), h - 0.01f + 0.001f,
            Color::hex(look.sidewalk));
}

// The caller picks the height, so patches that overlap need different ones. The corners are passed
// on unsorted, unlike those of a sidewalk.
void addPatch(MeshBuilder& b, glm::vec2 from, glm::vec2 to, Color color, float height) {
    addFlat(b, from, to, height, color);
}

void addPond(MeshBuilder& b, const EnvironmentLook& look, glm::vec3 at, glm::vec2 size) {
    const bool ice = look.style == Skins::SceneryStyle::Winter;
    // Added to the full width, so the bank shows half of this on each side: 0.45 in the desert and
    // 0.15 elsewhere.
    const float rim = look.style == Skins::SceneryStyle::Desert ? 0.9f : 0.3f;
    addBlob(b, at, {size.x + rim, 0.08f, size.y + rim}, 3, 14, Color::hex(look.sidewalkEdge));
    // Same thickness as the bank but 0.01 higher, so the water peaks at 0.05 over the bank's 0.04.
    addBlob(b, at + glm::vec3(0.f, 0.01f, 0.f), {size.x, 0.08f, size.y}, 3, 14,
            ice ? Color::hex(0xcdeaf7) : Color::hex(0x5ab8e8));
}

// Both ends should be at the same height: the rails are only yawed, so they stay level even if the
// posts climb.
void addFence(MeshBuilder& b, const EnvironmentLook& look, glm::vec3 from, glm::vec3 to) {
    const Color wood =
        look.style == Skins::SceneryStyle::Town ? P::kAwningWhite : Color::hex(look.trunk);
    glm::vec3 d = to - from;
    float len = glm::length(d);
    // Ends that coincide give no direction to build along, so nothing is added.
    if (len < 1e-3f) return;
    // The minus sign fits the turn about +y, which takes +x towards -z. A fence along +z gives -90
    // degrees, and that turns the rails' x axis onto +z.
    float angle = glm::degrees(std::atan2(-d.z, d.x));
    glm::quat q = yaw(angle);
    // A length of 2 gives 5 posts 0.5 apart; a length of 0.3 gives the minimum of 2. With at least
    // two posts the division by `posts - 1` is never by zero, and the ends always get one.
    int posts = std::max(2, static_cast<int>(len / 0.5f) + 1);
    for (int i = 0; i < posts; ++i) {
        glm::vec3 p = from + d * (static_cast<float>(i) / static_cast<float>(posts - 1));
        addBox(b, p + glm::vec3(0.f, 0.22f, 0.f), {0.06f, 0.44f, 0.06f}, wood, q);
    }
    glm::vec3 mid = (from + to) * 0.5f;
    addBox(b, mid + glm::vec3(0.f, 0.32f, 0.f), {len, 0.05f, 0.03f}, wood, q);
    addBox(b, mid + glm::vec3(0.f, 0.16f, 0.f), {len, 0.05f, 0.03f}, wood, q);
}

}  // namespace Kestrel::Models
