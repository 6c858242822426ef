// [SECTION] index
//   parts      wheels, chassis and lights every body shares
//   bodies     the body shapes, each leaving its roof for the pattern
//   patterns   the paint schemes laid over a body
//   meshes     a look's mesh, shared between the cars that look alike
//   cars       a skin's look for a car kind, and the car's model

#include "content/models/car_model.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "content/models/model_colors.h"
#include "content/models/model_parts.h"
#include "content/models/particle_effects.h"

namespace Kestrel::Models {

using gridlock::Color;
using gridlock::MeshBuilder;
using gridlock::Taper;
namespace P = Palette;

namespace {

constexpr float kBodyGloss = 0.7f;

// Measures shared by every variant of one length.
struct Frame {
    float length = 0.f;      // of the body, front to back
    float halfLength = 0.f;  // of the body
    float width = kCarWidth;
    float tubBottom = 0.13f;
    float tubTop = 0.43f;
    Color body;
    Color roof;    // the cabin's roof: the body colour, or the accent of a two-tone skin
    Color accent;  // of the skin's pattern
};

// Where a shape's roof is, for the paint laid over it: its height and its front and back.
struct Roof {
    float y = 0.f;
    float front = 0.f;
    float back = 0.f;
    float width = 0.f;
};

// ---------------------------------------------------------------------------------------
// [SECTION] parts

void addWheel(MeshBuilder& b, glm::vec3 centre, float radius, float width) {
    glm::quat axle = turn({0.f, 0.f, 90.f});  // the cylinder's axis along x
    glm::vec3 half = axle * glm::vec3(0.f, width * 0.5f, 0.f);
    addCylinder(b, centre - half, radius, width, 10, P::kTyre, axle);
    float hubWidth = width + 0.012f;
    glm::vec3 hubHalf = axle * glm::vec3(0.f, hubWidth * 0.5f, 0.f);
    addCylinder(b, centre - hubHalf, radius * 0.5f, hubWidth, 8, P::kHub, axle);
}

void addChassis(MeshBuilder& b, const Frame& f, float wheelInset) {
    const float r = 0.165f, w = 0.13f;
    float x = f.width * 0.5f - w * 0.5f + 0.012f;
    float z = f.halfLength - wheelInset;
    for (float sx : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f})
            addWheel(b, {sx * x, r, sz * z}, r, w);
    // The tub: the rounded lower body every variant stands on.
    float h = f.tubTop - f.tubBottom;
    addRoundedBox(b, {0.f, f.tubBottom + h * 0.5f, 0.f}, {f.width, h, f.length}, 0.13f, 2, f.body);
    // Bumpers and the grille.
    for (float s : {-1.f, 1.f})
        addRoundedBox(b, {0.f, 0.2f, s * (f.halfLength - 0.035f)}, {f.width - 0.02f, 0.09f, 0.1f},
                      0.04f, 1, P::kTrim);
    addBox(b, {0.f, 0.31f, f.halfLength - 0.01f}, {0.28f, 0.07f, 0.05f}, P::kTrim);
    // Exhaust pipe under the back, on the side the puffs come from.
    addCylinder(b, {0.22f, 0.14f, -f.halfLength - 0.03f}, 0.035f, 0.12f, 6, P::kTrim,
                turn({90.f, 0.f, 0.f}));
}

// Headlights wrap over the front corners and tail lights over the back ones, so that both
// read from above as well as from the ends.
void addLights(MeshBuilder& b, const Frame& f, float y) {
    for (float s : {-1.f, 1.f}) {
        addRoundedBox(b, {s * 0.25f, y, f.halfLength - 0.03f}, {0.2f, 0.1f, 0.12f}, 0.03f, 1,
                      P::kHeadlight);
        addRoundedBox(b, {s * 0.26f, y, -f.halfLength + 0.03f}, {0.18f, 0.09f, 0.11f}, 0.03f, 1,
                      P::kTailLight);
    }
}

// A glass cabin with a roof of the roof colour. `centreZ` is the middle of its base.
Roof addCabin(MeshBuilder& b, const Frame& f, float centreZ, float length, float height,
              float slope) {
    glm::vec3 size(f.width - 0.1f, height, length);
    Taper taper{{0.86f, 0.74f}, -slope};
    addRoundedBox(b, {0.f, f.tubTop - 0.01f + height * 0.5f, centreZ}, size, 0.07f, 1, P::kGlass,
                  kNoTurn, taper);
    float roofZ = centreZ - slope;
    const glm::vec3 roofSize(size.x * 0.86f - 0.04f, 0.06f, length * 0.74f - 0.06f);
    const float roofY = f.tubTop - 0.01f + height + 0.02f;
    addRoundedBox(b, {0.f, roofY, roofZ}, roofSize, 0.03f, 1, f.roof);
    return {roofY + roofSize.y * 0.5f, roofZ + roofSize.z * 0.5f, roofZ - roofSize.z * 0.5f,
            roofSize.x};
}

// ---------------------------------------------------------------------------------------
// [SECTION] bodies

Roof addSedan(MeshBuilder& b, const Frame& f) {
    addChassis(b, f, 0.37f);
    addLights(b, f, 0.37f);
    return addCabin(b, f, -0.1f, 0.98f, 0.27f, 0.04f);
}

Roof addHatchback(MeshBuilder& b, const Frame& f) {
    addChassis(b, f, 0.37f);
    addLights(b, f, 0.37f);
    Roof roof = addCabin(b, f, -0.22f, 1.1f, 0.29f, 0.08f);
    // Twin stripes over the hood and the roof.
    for (float s : {-1.f, 1.f}) {
        addBox(b, {s * 0.09f, f.tubTop + 0.004f, 0.58f}, {0.08f, 0.012f, 0.56f}, P::kWhitePaint);
        addBox(b, {s * 0.09f, f.tubTop + 0.32f, -0.3f}, {0.08f, 0.012f, 0.62f}, P::kWhitePaint);
    }
    return roof;
}

Roof addTaxi(MeshBuilder& b, const Frame& f) {
    Roof roof = addSedan(b, f);
    addRoundedBox(b, {0.f, roof.y + 0.06f, -0.14f}, {0.36f, 0.12f, 0.16f}, 0.03f, 1,
                  P::kWhitePaint);
    addBox(b, {0.f, roof.y + 0.06f, -0.14f}, {0.3f, 0.05f, 0.17f}, P::kTrim);
    return roof;
}

Roof addSportsCar(MeshBuilder& b, const Frame& f) {
    addChassis(b, f, 0.36f);
    addLights(b, f, 0.36f);
    Roof roof = addCabin(b, f, -0.16f, 0.86f, 0.22f, 0.1f);
    // Rear wing on two posts.
    for (float s : {-1.f, 1.f})
        addBox(b, {s * 0.24f, f.tubTop + 0.05f, -f.halfLength + 0.12f}, {0.05f, 0.1f, 0.06f},
               P::kTrim);
    addRoundedBox(b, {0.f, f.tubTop + 0.12f, -f.halfLength + 0.12f},
                  {f.width - 0.04f, 0.04f, 0.18f}, 0.02f, 1, P::kTrim);
    addBox(b, {0.f, f.tubTop + 0.004f, 0.5f}, {0.14f, 0.012f, 0.62f}, P::kWhitePaint);
    return roof;
}

// A round retro coupe: a domed cabin, round fenders over the wheels, round headlights.
Roof addBeetle(MeshBuilder& b, const Frame& f) {
    addChassis(b, f, 0.38f);
    for (float sx : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f})
            addBlob(b, {sx * (f.width * 0.5f - 0.06f), 0.34f, sz * (f.halfLength - 0.38f)},
                    {0.2f, 0.26f, 0.46f}, 4, 8, f.body);
    for (float s : {-1.f, 1.f}) {
        addBlob(b, {s * 0.24f, 0.4f, f.halfLength - 0.06f}, glm::vec3(0.14f), 4, 8, P::kHeadlight);
        addRoundedBox(b, {s * 0.26f, 0.38f, -f.halfLength + 0.03f}, {0.14f, 0.08f, 0.1f}, 0.03f, 1,
                      P::kTailLight);
    }
    const float dome = 0.36f;
    addBlob(b, {0.f, f.tubTop - 0.02f, -0.12f}, {f.width - 0.12f, dome * 2.f, 1.08f}, 5, 10,
            P::kGlass);
    addBlob(b, {0.f, f.tubTop + 0.02f, -0.12f}, {f.width - 0.2f, dome * 2.f - 0.02f, 0.86f}, 5, 10,
            f.roof);
    return {f.tubTop + dome + 0.01f, 0.2f, -0.44f, 0.4f};
}

// A boxy off-roader on big wheels: upright glass, a roof rack, a spare wheel at the back.
Roof addJeep(MeshBuilder& b, const Frame& f) {
    const float r = 0.2f, w = 0.15f;
    const float x = f.width * 0.5f - w * 0.5f + 0.02f, z = f.halfLength - 0.36f;
    for (float sx : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f})
            addWheel(b, {sx * x, r, sz * z}, r, w);
    const float bottom = 0.2f, top = 0.52f;
    addRoundedBox(b, {0.f, (bottom + top) * 0.5f, 0.f}, {f.width, top - bottom, f.length}, 0.06f, 1,
                  f.body);
    for (float s : {-1.f, 1.f})
        addBox(b, {0.f, 0.24f, s * (f.halfLength - 0.02f)}, {f.width, 0.1f, 0.08f}, P::kTrim);
    addBox(b, {0.f, 0.4f, f.halfLength + 0.005f}, {0.42f, 0.12f, 0.03f}, P::kTrim);
    for (float s : {-1.f, 1.f}) {
        addBlob(b, {s * 0.26f, 0.42f, f.halfLength}, glm::vec3(0.11f), 4, 8, P::kHeadlight);
        addBox(b, {s * 0.3f, 0.42f, -f.halfLength}, {0.1f, 0.1f, 0.04f}, P::kTailLight);
    }
    // Cabin: a glass box with a flat roof, the windscreen upright, a rack on top.
    const float cabinH = 0.3f, cabinZ = -0.18f, cabinL = 1.f;
    addBox(b, {0.f, top + cabinH * 0.5f, cabinZ}, {f.width - 0.08f, cabinH, cabinL}, P::kGlass);
    const float roofY = top + cabinH + 0.03f;
    addRoundedBox(b, {0.f, roofY, cabinZ}, {f.width - 0.04f, 0.06f, cabinL + 0.06f}, 0.02f, 1,
                  f.roof);
    for (float s : {-1.f, 1.f})
        addBox(b, {s * 0.26f, roofY + 0.07f, cabinZ}, {0.04f, 0.04f, cabinL - 0.1f}, P::kTrim);
    addWheel(b, {0.f, 0.46f, -f.halfLength - 0.08f}, 0.16f, 0.1f);
    return {roofY + 0.03f, cabinZ + cabinL * 0.5f, cabinZ - cabinL * 0.5f, f.width - 0.1f};
}

Roof addVan(MeshBuilder& b, const Frame& f) {
    addChassis(b, f, 0.45f);
    addLights(b, f, 0.36f);
    // The box: from just behind the hood to the back.
    float front = f.halfLength - 0.5f, back = -f.halfLength + 0.02f;
    float height = 0.46f;
    float top = f.tubTop - 0.01f + height;
    addRoundedBox(b, {0.f, f.tubTop - 0.01f + height * 0.5f, (front + back) * 0.5f},
                  {f.width - 0.03f, height, front - back}, 0.1f, 2, f.body);
    // Sloped windscreen in front of the box, side windows along its front half, a rear one.
    addRoundedBox(b, {0.f, f.tubTop - 0.01f + 0.19f, front + 0.08f}, {f.width - 0.1f, 0.38f, 0.42f},
                  0.06f, 1, P::kGlass, kNoTurn, Taper{{1.f, 0.4f}, -0.12f});
    addBox(b, {0.f, top - 0.17f, front - 0.55f}, {f.width - 0.01f, 0.16f, 1.05f}, P::kGlass);
    addBox(b, {0.f, top - 0.17f, back - 0.005f}, {0.52f, 0.15f, 0.02f}, P::kGlass);
    addRoundedBox(b, {0.f, top + 0.02f, (front + back) * 0.5f - 0.1f}, {0.5f, 0.05f, 1.3f}, 0.02f,
                  1, f.roof == f.body ? P::kWhitePaint : f.roof);
    return {top + 0.045f, front, back, f.width - 0.1f};
}

Roof addPickup(MeshBuilder& b, const Frame& f) {
    addChassis(b, f, 0.46f);
    addLights(b, f, 0.37f);
    Roof roof = addCabin(b, f, 0.2f, 0.78f, 0.3f, 0.05f);
    // The open bed: floor, side walls, tailgate and a crate.
    float bedFront = -0.22f, bedBack = -f.halfLength + 0.04f;
    float bedMid = (bedFront + bedBack) * 0.5f, bedLen = bedFront - bedBack;
    addBox(b, {0.f, f.tubTop + 0.004f, bedMid}, {f.width - 0.14f, 0.01f, bedLen}, P::kTrim);
    for (float s : {-1.f, 1.f})
        addRoundedBox(b, {s * (f.width * 0.5f - 0.04f), f.tubTop + 0.07f, bedMid},
                      {0.08f, 0.16f, bedLen}, 0.03f, 1, f.body);
    addRoundedBox(b, {0.f, f.tubTop + 0.07f, bedBack}, {f.width, 0.16f, 0.08f}, 0.03f, 1, f.body);
    addRoundedBox(b, {0.f, f.tubTop + 0.1f, bedMid + 0.15f}, {0.42f, 0.2f, 0.36f}, 0.03f, 1,
                  Color::hex(0xc98a4b));
    return roof;
}

Roof addBus(MeshBuilder& b, const Frame& f) {
    addChassis(b, f, 0.5f);
    addLights(b, f, 0.33f);
    float front = f.halfLength - 0.03f, back = -f.halfLength + 0.03f;
    float height = 0.5f;
    float top = f.tubTop - 0.01f + height;
    addRoundedBox(b, {0.f, f.tubTop - 0.01f + height * 0.5f, (front + back) * 0.5f},
                  {f.width - 0.02f, height, front - back}, 0.12f, 2, f.body);
    // Windows all along the sides, a big windscreen, a small rear window.
    addBox(b, {0.f, top - 0.2f, -0.05f}, {f.width, 0.2f, f.length - 0.6f}, P::kGlass);
    addBox(b, {0.f, top - 0.19f, front - 0.005f}, {f.width - 0.14f, 0.26f, 0.04f}, P::kGlass);
    addBox(b, {0.f, top - 0.2f, back + 0.005f}, {0.5f, 0.16f, 0.04f}, P::kGlass);
    // A white stripe under the windows and a pale roof.
    addBox(b, {0.f, top - 0.34f, 0.f}, {f.width + 0.004f, 0.04f, f.length - 0.3f}, P::kWhitePaint);
    addRoundedBox(b, {0.f, top + 0.01f, -0.05f}, {f.width - 0.2f, 0.05f, f.length - 0.6f}, 0.02f, 1,
                  f.roof == f.body ? P::kWhitePaint : f.roof);
    return {top + 0.035f, front - 0.3f, back + 0.3f, f.width - 0.2f};
}

// A city bus over four cells: a tall box with a row of windows, doors on the kerb side,
// a destination sign over the windscreen.
Roof addCityBus(MeshBuilder& b, const Frame& f) {
    addChassis(b, f, 0.55f);
    addLights(b, f, 0.3f);
    const float front = f.halfLength - 0.03f, back = -f.halfLength + 0.03f;
    const float height = 0.62f;
    const float top = f.tubTop - 0.01f + height;
    addRoundedBox(b, {0.f, f.tubTop - 0.01f + height * 0.5f, (front + back) * 0.5f},
                  {f.width - 0.02f, height, front - back}, 0.12f, 2, f.body);
    addBox(b, {0.f, top - 0.22f, -0.1f}, {f.width, 0.24f, f.length - 0.7f}, P::kGlass);
    addBox(b, {0.f, top - 0.24f, front - 0.005f}, {f.width - 0.12f, 0.32f, 0.04f}, P::kGlass);
    addBox(b, {0.f, top - 0.06f, front + 0.002f}, {f.width - 0.3f, 0.07f, 0.03f}, P::kSignYellow);
    addBox(b, {0.f, top - 0.22f, back + 0.005f}, {0.5f, 0.18f, 0.04f}, P::kGlass);
    // Two doors on the right side, a white band under the windows, a pale roof with vents.
    for (float z : {front - 0.45f, -0.25f})
        addBox(b, {f.width * 0.5f + 0.002f, f.tubTop + 0.2f, z}, {0.01f, 0.42f, 0.3f}, P::kTrim);
    addBox(b, {0.f, top - 0.38f, 0.f}, {f.width + 0.004f, 0.04f, f.length - 0.3f}, P::kWhitePaint);
    addRoundedBox(b, {0.f, top + 0.01f, 0.f}, {f.width - 0.16f, 0.05f, f.length - 0.5f}, 0.02f, 1,
                  f.roof == f.body ? P::kWhitePaint : f.roof);
    for (float z : {-0.9f, 0.5f})
        addBox(b, {0.f, top + 0.05f, z}, {0.3f, 0.05f, 0.3f}, P::kTrim);
    return {top + 0.035f, front - 0.25f, back + 0.25f, f.width - 0.16f};
}

// A box truck over four cells: a short cab with a windscreen, a tall cargo box behind it,
// white with the body colour as a stripe.
Roof addBoxTruck(MeshBuilder& b, const Frame& f) {
    addChassis(b, f, 0.5f);
    addLights(b, f, 0.34f);
    const float cabBack = f.halfLength - 0.95f;
    addCabin(b, f, f.halfLength - 0.5f, 0.7f, 0.36f, 0.06f);
    const float boxFront = cabBack - 0.06f, boxBack = -f.halfLength + 0.02f;
    const float boxHeight = 0.74f;
    addRoundedBox(b, {0.f, f.tubTop - 0.02f + boxHeight * 0.5f, (boxFront + boxBack) * 0.5f},
                  {f.width, boxHeight, boxFront - boxBack}, 0.06f, 1, P::kWhitePaint);
    addBox(b, {0.f, f.tubTop + boxHeight * 0.45f, (boxFront + boxBack) * 0.5f},
           {f.width + 0.006f, 0.14f, boxFront - boxBack - 0.1f}, f.body);
    addBox(b, {0.f, f.tubTop + boxHeight * 0.5f, boxBack - 0.004f},
           {0.02f, boxHeight - 0.1f, 0.01f}, P::kTrim);
    const float top = f.tubTop - 0.02f + boxHeight;
    return {top, boxFront, boxBack, f.width - 0.1f};
}

// A retro van: a rounded nose with a split windscreen and a V, the upper half in the accent,
// a pop-up roof.
Roof addCamper(MeshBuilder& b, const Frame& f) {
    addChassis(b, f, 0.42f);
    addLights(b, f, 0.34f);
    const float front = f.halfLength - 0.04f, back = -f.halfLength + 0.04f;
    const float lower = 0.24f, upper = 0.28f;
    const float base = f.tubTop - 0.01f;
    addRoundedBox(b, {0.f, base + lower * 0.5f, 0.f}, {f.width - 0.02f, lower, front - back}, 0.1f,
                  2, f.body);
    addRoundedBox(b, {0.f, base + lower + upper * 0.5f, -0.04f},
                  {f.width - 0.04f, upper, front - back - 0.1f}, 0.12f, 2, f.accent);
    addBox(b, {0.f, base + lower - 0.02f, front + 0.002f}, {0.5f, 0.06f, 0.03f}, f.accent);
    for (float s : {-1.f, 1.f})
        addBox(b, {s * 0.17f, base + lower + 0.12f, front - 0.05f}, {0.3f, 0.16f, 0.03f},
               P::kGlass);
    addBlob(b, {0.f, base + lower - 0.06f, front + 0.01f}, glm::vec3(0.09f, 0.09f, 0.03f), 3, 8,
            P::kHub);
    addBox(b, {0.f, base + lower + 0.14f, -0.3f}, {f.width - 0.02f, 0.14f, front - back - 0.9f},
           P::kGlass);
    const float top = base + lower + upper;
    addRoundedBox(b, {0.f, top + 0.06f, -0.35f}, {f.width - 0.22f, 0.12f, 1.3f}, 0.04f, 1,
                  P::kWhitePaint, kNoTurn, Taper{{1.f, 0.86f}, 0.f});
    return {top + 0.12f, 0.3f, -1.f, f.width - 0.3f};
}

// A fire engine: a cab in front, lockers along the body, a ladder on top.
Roof addFireTruck(MeshBuilder& b, const Frame& f) {
    addChassis(b, f, 0.42f);
    addLights(b, f, 0.36f);
    const float base = f.tubTop - 0.01f;
    const float cabFront = f.halfLength - 0.04f, cabBack = f.halfLength - 0.78f;
    addRoundedBox(b, {0.f, base + 0.22f, (cabFront + cabBack) * 0.5f},
                  {f.width - 0.03f, 0.44f, cabFront - cabBack}, 0.08f, 1, f.body);
    addBox(b, {0.f, base + 0.3f, cabFront + 0.002f}, {f.width - 0.14f, 0.2f, 0.03f}, P::kGlass);
    for (float s : {-1.f, 1.f})
        addBox(b, {s * (f.width * 0.5f - 0.01f), base + 0.3f, cabFront - 0.2f},
               {0.03f, 0.18f, 0.3f}, P::kGlass);
    const float bodyBack = -f.halfLength + 0.04f;
    const float bodyFront = cabBack - 0.03f;
    addRoundedBox(b, {0.f, base + 0.18f, (bodyFront + bodyBack) * 0.5f},
                  {f.width - 0.02f, 0.36f, bodyFront - bodyBack}, 0.05f, 1, f.body);
    // Lockers (pale doors) along both sides.
    for (float s : {-1.f, 1.f})
        for (int i = 0; i < 3; ++i) {
            const float z = bodyFront - 0.28f - 0.5f * static_cast<float>(i);
            if (z - 0.2f < bodyBack) break;
            addBox(b, {s * (f.width * 0.5f), base + 0.18f, z}, {0.02f, 0.24f, 0.4f}, P::kHub);
        }
    // The ladder: two rails and rungs, from over the cab to the back.
    const float ladderY = base + 0.42f;
    const float ladderFront = cabBack + 0.5f, ladderBack = bodyBack + 0.02f;
    for (float s : {-1.f, 1.f})
        addBox(b, {s * 0.2f, ladderY, (ladderFront + ladderBack) * 0.5f},
               {0.04f, 0.04f, ladderFront - ladderBack}, P::kHub);
    for (float z = ladderBack + 0.1f; z < ladderFront; z += 0.18f)
        addBox(b, {0.f, ladderY, z}, {0.38f, 0.025f, 0.03f}, P::kHub);
    // Roof beacons on the cab.
    for (float s : {-1.f, 1.f})
        addBlob(b, {s * 0.2f, base + 0.48f, cabFront - 0.25f}, glm::vec3(0.1f), 4, 8,
                Color::hex(0x3b82f6));
    return {base + 0.44f, cabFront - 0.05f, cabBack + 0.05f, f.width - 0.12f};
}

Roof addShape(MeshBuilder& b, const Frame& f, Skins::CarShape shape) {
    using S = Skins::CarShape;
    switch (shape) {
        case S::Sedan:
            return addSedan(b, f);
        case S::Hatchback:
            return addHatchback(b, f);
        case S::Taxi:
            return addTaxi(b, f);
        case S::SportsCar:
            return addSportsCar(b, f);
        case S::Beetle:
            return addBeetle(b, f);
        case S::Jeep:
            return addJeep(b, f);
        case S::Van:
            return addVan(b, f);
        case S::Pickup:
            return addPickup(b, f);
        case S::Bus:
            return addBus(b, f);
        case S::CityBus:
            return addCityBus(b, f);
        case S::BoxTruck:
            return addBoxTruck(b, f);
        case S::Camper:
            return addCamper(b, f);
        case S::FireTruck:
            return addFireTruck(b, f);
    }
    return addSedan(b, f);
}

// The skin's paint over the built shape, in the accent colour.
// ---------------------------------------------------------------------------------------
// [SECTION] patterns

void addPattern(MeshBuilder& b, const Frame& f, const Roof& roof, Skins::CarPattern pattern) {
    using Pt = Skins::CarPattern;
    const float side = f.width * 0.5f + 0.004f;
    const float beltY = (f.tubBottom + f.tubTop) * 0.5f + 0.03f;
    switch (pattern) {
        case Pt::Plain:
        case Pt::TwoTone:  // the roof colour does it
            break;
        case Pt::RacingStripes:
            for (float s : {-1.f, 1.f}) {
                const float x = s * 0.09f;
                const float hood = std::max(0.05f, f.halfLength - roof.front - 0.04f);
                const float trunk = std::max(0.05f, roof.back + f.halfLength - 0.04f);
                addBox(b, {x, f.tubTop + 0.006f, roof.front + hood * 0.5f}, {0.09f, 0.012f, hood},
                       f.accent);
                addBox(b, {x, roof.y + 0.004f, (roof.front + roof.back) * 0.5f},
                       {0.09f, 0.012f, roof.front - roof.back}, f.accent);
                addBox(b, {x, f.tubTop + 0.006f, roof.back - trunk * 0.5f}, {0.09f, 0.012f, trunk},
                       f.accent);
            }
            break;
        case Pt::CheckerBand: {
            const float cell = 0.1f;
            int i = 0;
            for (float z = -f.halfLength + 0.2f; z < f.halfLength - 0.25f; z += cell, ++i)
                for (int row = 0; row < 2; ++row) {
                    const Color c = (i + row) % 2 == 0 ? f.accent : P::kWhitePaint;
                    const float y = beltY + 0.05f * static_cast<float>(row);
                    for (float s : {-1.f, 1.f})
                        addBox(b, {s * side, y, z + cell * 0.5f}, {0.01f, 0.05f, cell}, c);
                }
            break;
        }
        case Pt::LightBar: {
            for (float s : {-1.f, 1.f})
                addBox(b, {s * side, beltY, 0.f}, {0.01f, 0.14f, f.length * 0.5f}, f.accent);
            const float z = (roof.front + roof.back) * 0.5f;
            addBox(b, {0.f, roof.y + 0.03f, z}, {0.5f, 0.05f, 0.12f}, P::kTrim);
            addRoundedBox(b, {-0.13f, roof.y + 0.08f, z}, {0.22f, 0.07f, 0.11f}, 0.025f, 1,
                          Color::hex(0xff2d3c));
            addRoundedBox(b, {0.13f, roof.y + 0.08f, z}, {0.22f, 0.07f, 0.11f}, 0.025f, 1,
                          Color::hex(0x2d6bff));
            break;
        }
        case Pt::SideStripe:
            for (float s : {-1.f, 1.f})
                addBox(b, {s * side, beltY, 0.f}, {0.01f, 0.08f, f.length - 0.3f}, f.accent);
            break;
    }
}

// ---------------------------------------------------------------------------------------
// [SECTION] meshes

std::shared_ptr<gridlock::Mesh> buildCarMesh(const CarLook& look, MeshBuilder& b) {
    const int length = std::max(1, look.length);
    Frame f;
    f.length = static_cast<float>(length) - kCarEndGap;
    f.halfLength = f.length * 0.5f;
    f.body = look.body;
    f.accent = look.accent;
    f.roof = look.pattern == Skins::CarPattern::TwoTone ? look.accent : look.body;
    const Roof roof = addShape(b, f, look.shape);
    addPattern(b, f, roof, look.pattern);
    return b.build("Car " + std::to_string(length) + "/" +
                   std::to_string(static_cast<int>(look.shape)));
}

// Cars of one look share mesh and material (so they batch) for as long as one of them
// lives; nothing is kept once the last is gone.
struct SharedCar {
    std::weak_ptr<gridlock::Mesh> mesh;
    std::weak_ptr<gridlock::Material> material;
};

using LookKey = std::tuple<int, int, int, float, float, float, float, float, float>;

LookKey keyOf(const CarLook& look) {
    return {look.length,
            static_cast<int>(look.shape),
            static_cast<int>(look.pattern),
            look.body.r,
            look.body.g,
            look.body.b,
            look.accent.r,
            look.accent.g,
            look.accent.b};
}

}  // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] cars

CarLook SkinCarLook(const Skins::CarSkinDesign& skin, int length, int copy) {
    const Skins::CarPaint& paint = skin.PaintOf(copy);
    return {length, skin.ShapeOf(length, copy), Color::hex(paint.body), Color::hex(paint.accent),
            skin.pattern};
}

CarModel BuildCar(gridlock::SceneObject& parent, const CarLook& look) {
    static std::map<LookKey, SharedCar> shared;
    std::erase_if(shared, [](const auto& e) { return e.second.mesh.expired(); });
    SharedCar& entry = shared[keyOf(look)];
    std::shared_ptr<gridlock::Mesh> mesh = entry.mesh.lock();
    std::shared_ptr<gridlock::Material> material = entry.material.lock();
    if (!mesh || !material) {
        MeshBuilder b;
        mesh = buildCarMesh(look, b);
        material = paletteMaterial(b, kBodyGloss);
        entry = {mesh, material};
    }

    const float half = static_cast<float>(std::max(1, look.length)) * 0.5f;
    CarModel model;
    gridlock::SceneObject* body = addChild(parent, "Car Body");
    model.body = body->addComponent<gridlock::MeshRenderer>(mesh, material);

    gridlock::SceneObject* exhaust =
        addChild(parent, "Exhaust", {0.22f, 0.14f, -half}, {-80.f, 0.f, 0.f});
    model.exhaust = exhaust->addComponent<gridlock::ParticleEmitter>(exhaustPuffs());
    gridlock::SceneObject* hit = addChild(parent, "Hit Particle", {0.f, 0.34f, half});
    model.hit = hit->addComponent<gridlock::ParticleEmitter>(hitSparks());
    return model;
}

}  // namespace Kestrel::Models
