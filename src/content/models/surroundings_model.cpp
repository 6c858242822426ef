// The four sides' scenery. Each side is laid out by hand along its road (sidewalk, a row of
// buildings with lamps and trees, then a park or woods behind), with a seeded scatter of
// trees and bushes further out so that a larger board's wider view still finds scenery.
//
// [SECTION] index
//   scatter helper  seeded trees and bushes around the areas kept clear
//   top side        the shop street along the far road, a park, woods
//   right side      houses along the right road, woods behind
//   bottom side     sidewalk corners and greenery below the near road
//   left side       houses, the free parking and woods beside the left road; all four placed

#include "content/models/surroundings_model.h"

#include <cmath>
#include <vector>

#include "content/models/model_parts.h"
#include "content/models/scenery_pieces.h"
#include "platform/core/random.h"

namespace Kestrel::Models {

using gridlock::Color;
using gridlock::MeshBuilder;

namespace {

// ---------------------------------------------------------------------------------------
// [SECTION] scatter helper

struct Area {
    glm::vec2 lo, hi;
    bool contains(glm::vec2 p, float margin) const {
        return p.x > lo.x - margin && p.x < hi.x + margin && p.y > lo.y - margin &&
               p.y < hi.y + margin;
    }
};

// Trees and bushes scattered over `area`, never within reach of the `keepClear` areas.
void scatterGreen(MeshBuilder& b, const EnvironmentLook& look, gridlock::Random& random, Area area,
                  int count, const std::vector<Area>& keepClear, float bushShare = 0.25f) {
    for (int i = 0; i < count; ++i) {
        glm::vec2 p(random.range(area.lo.x, area.hi.x), random.range(area.lo.y, area.hi.y));
        bool blocked = false;
        for (const Area& a : keepClear)
            blocked = blocked || a.contains(p, 0.6f);
        if (blocked) continue;
        float pick = random.value();
        float size = random.range(0.8f, 1.25f);
        glm::vec3 at(p.x, 0.f, p.y);
        if (pick < bushShare)
            addBush(b, look, at, size);
        else if (pick < bushShare + 0.3f)
            addTree(b, look, at, size, TreeKind::Pine);
        else if (pick < bushShare + 0.5f)
            addTree(b, look, at, size, TreeKind::Tall);
        else
            addTree(b, look, at, size, TreeKind::Round);
    }
}

gridlock::SceneObject* finish(gridlock::SceneObject* side, const MeshBuilder& b) {
    addMergedRenderer(*side, b, side->name(), 0.15f);
    return side;
}

// ---------------------------------------------------------------------------------------
// [SECTION] top side

// Along the far road: a shop street facing the board, a park behind it, woods beyond.
// Holes: the traffic light at (0.35, 0.45), the arrow sign at (2.6, 0.55), the building
// sign's shop centred at (4.3, 2.75) (2.4 x 1.8), the free parking from (6.1, 1.4) to
// (9.4, 4.0).
gridlock::SceneObject* buildTop(gridlock::Transform& parent, glm::vec3 position,
                                const EnvironmentLook& look) {
    gridlock::SceneObject* side = addChild(parent, "Top Environment", position);
    MeshBuilder b;
    gridlock::Random random(0x70b5eedull);
    const float right = 40.f;
    addPatch(b, {-0.25f, 0.f}, {right, 4.3f}, Color::hex(look.ground), 0.003f);
    addPatch(b, {-0.25f, 4.3f}, {right, 30.f}, Color::hex(look.groundDark), 0.002f);
    addSidewalk(b, look, {-0.25f, 0.f}, {right, 1.15f});
    // The shop street: buildings with their fronts to the road, on a paved forecourt.
    addSidewalk(b, look, {-0.25f, 1.15f}, {3.2f, 1.6f});
    addHouse(b, look, {1.35f, 0.f, 2.65f}, 0.f, {1.9f, 1.6f}, Color::hex(look.walls[0]),
             Color::hex(look.roofs[0]));
    addHouse(b, look, {11.7f, 0.f, 2.7f}, 0.f, {2.1f, 1.7f}, Color::hex(look.walls[1]),
             Color::hex(look.roofs[1]));
    addShop(b, {14.5f, 0.f, 2.65f}, 0.f, {2.4f, 1.6f}, Color::hex(look.walls[2]),
            Color::hex(look.roofs[0]));
    addHouse(b, look, {17.4f, 0.f, 2.7f}, 0.f, {2.2f, 1.7f}, Color::hex(look.walls[3]),
             Color::hex(look.roofs[2]));
    addHouse(b, look, {20.4f, 0.f, 2.7f}, 0.f, {2.f, 1.6f}, Color::hex(look.walls[0]),
             Color::hex(look.roofs[3]));
    addShop(b, {23.3f, 0.f, 2.65f}, 0.f, {2.6f, 1.6f}, Color::hex(look.walls[1]),
            Color::hex(look.signColor));
    for (float x = 26.5f; x < right; x += 3.1f)
        addHouse(
            b, look, {x, 0.f, 2.7f}, 0.f, {2.f, 1.6f},
            static_cast<int>(x) % 2 == 0 ? Color::hex(look.walls[2]) : Color::hex(look.walls[0]),
            static_cast<int>(x) % 3 == 0 ? Color::hex(look.roofs[2]) : Color::hex(look.roofs[0]));
    // Street furniture on the sidewalk, clear of the props.
    for (float x : {6.f, 10.1f, 16.f, 22.f, 28.f, 34.f})
        addStreetLamp(b, {x, 0.f, 0.3f}, 0.f);
    addBench(b, {8.f, 0.f, 0.75f}, 180.f);
    addHydrant(b, {13.1f, 0.f, 0.55f});
    addBench(b, {19.f, 0.f, 0.75f}, 180.f);
    for (float x : {5.75f, 10.1f, 13.05f, 15.95f, 18.9f, 21.85f, 24.9f})
        addTree(b, look, {x, 0.f, 3.45f}, 0.75f, TreeKind::Round);
    addFlowerBed(b, look, {3.6f, 0.f, 1.38f}, {0.9f, 0.32f}, 1);

    // The park: a fence, a pond with benches, flower beds and trees.
    addFence(b, look, {-0.1f, 0.f, 4.5f}, {5.5f, 0.f, 4.5f});
    addFence(b, look, {10.6f, 0.f, 4.5f}, {26.f, 0.f, 4.5f});
    addPatch(b, {2.f, 5.8f}, {7.f, 6.6f}, Color::hex(look.sidewalk), 0.006f);  // a path
    addPond(b, look, {4.6f, 0.f, 8.3f}, {3.2f, 2.f});
    addBench(b, {2.6f, 0.f, 6.9f}, 0.f);
    addBench(b, {6.6f, 0.f, 6.9f}, 0.f);
    addFlowerBed(b, look, {9.f, 0.f, 6.f}, {1.2f, 0.8f}, 2);
    addFlowerBed(b, look, {12.4f, 0.f, 7.4f}, {0.9f, 0.9f}, 0);
    addTree(b, look, {0.8f, 0.f, 5.6f}, 1.1f, TreeKind::Round);
    addTree(b, look, {8.f, 0.f, 8.6f}, 1.2f, TreeKind::Round);
    addTree(b, look, {10.8f, 0.f, 5.2f}, 0.9f, TreeKind::Tall);
    addTree(b, look, {1.6f, 0.f, 9.4f}, 1.f, TreeKind::Pine);
    addBush(b, look, {7.6f, 0.f, 5.3f}, 1.f);
    addBush(b, look, {3.1f, 0.f, 5.1f}, 0.9f);
    const std::vector<Area> park = {{{1.5f, 5.f}, {8.f, 10.f}}, {{8.f, 5.5f}, {13.f, 8.f}}};
    scatterGreen(b, look, random, {{0.8f, 5.f}, {right, 26.f}}, 120, park, 0.2f);
    return finish(side, b);
}

// ---------------------------------------------------------------------------------------
// [SECTION] right side

// Along the right road: houses facing the road with trees between, woods behind.
gridlock::SceneObject* buildRight(gridlock::Transform& parent, glm::vec3 position,
                                  const EnvironmentLook& look) {
    gridlock::SceneObject* side = addChild(parent, "Right Environment", position);
    MeshBuilder b;
    gridlock::Random random(0x51de5ull);
    addPatch(b, {0.f, -40.f}, {30.f, 0.2f}, Color::hex(look.ground), 0.003f);
    addSidewalk(b, look, {0.f, -40.f}, {1.15f, 0.2f});
    const Color walls[] = {Color::hex(look.walls[1]), Color::hex(look.walls[3]),
                           Color::hex(look.walls[0]), Color::hex(look.walls[2])};
    const Color roofs[] = {Color::hex(look.roofs[1]), Color::hex(look.roofs[0]),
                           Color::hex(look.roofs[2]), Color::hex(look.roofs[0])};
    for (int i = 0; i < 8; ++i) {
        float z = -1.6f - 3.4f * static_cast<float>(i);
        addHouse(b, look, {2.6f, 0.f, z}, 90.f, {2.f, 1.6f}, walls[i % 4], roofs[i % 4]);
        addTree(b, look, {2.5f, 0.f, z - 1.7f}, 0.8f,
                i % 2 == 0 ? TreeKind::Round : TreeKind::Tall);
        addStreetLamp(b, {0.3f, 0.f, z - 1.7f}, 90.f);
    }
    addHydrant(b, {0.6f, 0.f, -0.4f});
    scatterGreen(b, look, random, {{4.2f, -30.f}, {20.f, 0.f}}, 110, {});
    return finish(side, b);
}

// ---------------------------------------------------------------------------------------
// [SECTION] bottom side

// Below the near road, mostly out of the camera's sight: sidewalk corners and greenery.
gridlock::SceneObject* buildBottom(gridlock::Transform& parent, glm::vec3 position,
                                   const EnvironmentLook& look) {
    gridlock::SceneObject* side = addChild(parent, "Bottom Environment", position);
    MeshBuilder b;
    gridlock::Random random(0xb0770ull);
    for (Area a : {Area{{-3.f, -12.f}, {0.2f, 0.f}}, Area{{4.8f, -12.f}, {7.f, 0.f}}}) {
        addPatch(b, a.lo, a.hi, Color::hex(look.ground), 0.003f);
        addSidewalk(b, look, {a.lo.x, -1.15f}, {a.hi.x, 0.f});
    }
    addBench(b, {-1.5f, 0.f, -0.75f}, 0.f);
    addHydrant(b, {5.6f, 0.f, -0.5f});
    addStreetLamp(b, {-0.3f, 0.f, -0.3f}, 180.f);
    scatterGreen(b, look, random, {{-2.6f, -11.f}, {-0.3f, -1.7f}}, 14, {});
    scatterGreen(b, look, random, {{5.3f, -11.f}, {6.6f, -1.7f}}, 8, {});
    return finish(side, b);
}

// ---------------------------------------------------------------------------------------
// [SECTION] left side

// Beside the left road: a row of houses facing it, the near free parking by the crossing,
// woods further out. Hole: the free parking from (-9.0, 0.6) to (-6.4, 5.0).
gridlock::SceneObject* buildLeft(gridlock::Transform& parent, const EnvironmentLook& look) {
    gridlock::SceneObject* side = addChild(parent, "Left Environment");
    MeshBuilder b;
    gridlock::Random random(0x1ef7ull);
    addPatch(b, {-40.f, 0.f}, {-5.f, 60.f}, Color::hex(look.ground), 0.003f);
    addPatch(b, {-40.f, -30.f}, {-5.f, -5.f}, Color::hex(look.ground), 0.003f);
    addSidewalk(b, look, {-6.15f, 0.f}, {-5.f, 60.f});
    addSidewalk(b, look, {-6.15f, -30.f}, {-5.f, -5.f});
    const Color walls[] = {Color::hex(look.walls[0]), Color::hex(look.walls[2]),
                           Color::hex(look.walls[1]), Color::hex(look.walls[3])};
    const Color roofs[] = {Color::hex(look.roofs[2]), Color::hex(look.roofs[0]),
                           Color::hex(look.roofs[1]), Color::hex(look.roofs[3])};
    for (int i = 0; i < 10; ++i) {
        float z = 6.8f + 3.5f * static_cast<float>(i);
        addHouse(b, look, {-8.f, 0.f, z}, -90.f, {2.f, 1.7f}, walls[i % 4], roofs[i % 4]);
        addTree(b, look, {-7.8f, 0.f, z + 1.75f}, 0.8f,
                i % 2 == 0 ? TreeKind::Tall : TreeKind::Round);
        addStreetLamp(b, {-5.3f, 0.f, z + 1.75f}, -90.f);
    }
    addBush(b, look, {-6.8f, 0.f, 5.6f}, 1.f);
    addHydrant(b, {-5.6f, 0.f, 0.4f});
    const std::vector<Area> lot = {{{-9.2f, 0.4f}, {-6.2f, 5.2f}}};
    scatterGreen(b, look, random, {{-22.f, 0.f}, {-9.6f, 45.f}}, 110, lot);
    scatterGreen(b, look, random, {{-22.f, -25.f}, {-6.6f, -5.8f}}, 60, {});
    return finish(side, b);
}

}  // namespace

SurroundingsPieces buildSurroundings(gridlock::Transform& parent, int boardWidth, int boardHeight,
                                     const EnvironmentLook& look) {
    const float w = static_cast<float>(boardWidth), h = static_cast<float>(boardHeight);
    SurroundingsPieces s;
    s.top = buildTop(parent, {0.f, 0.f, h + 5.f}, look);
    s.right = buildRight(parent, {w + 5.f, 0.f, h}, look);
    s.bottom = buildBottom(parent, {w, 0.f, -5.f}, look);
    s.left = buildLeft(parent, look);
    return s;
}

}  // namespace Kestrel::Models
