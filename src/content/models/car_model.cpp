// [SECTION] index
//   parts    wheels, chassis, lights, the cabin
//   bodies   each style's body, by length
//   meshes   a look's mesh, shared while a car of that look lives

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
constexpr int kSmallStyles = 4;  // sedan, hatchback with stripes, taxi, sports car
constexpr int kLongStyles = 3;   // van, pickup, bus
constexpr int kBigStyles = 2;    // city bus, box truck (4 cells)

// ---------------------------------------------------------------------------------------
// [SECTION] parts

// Measures shared by every variant of one length.
struct Frame {
    float length = 0.f;      // of the body, front to back
    float halfLength = 0.f;  // of the body
    float width = kCarWidth;
    float tubBottom = 0.13f;
    float tubTop = 0.43f;
    Color body;
};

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

// A glass cabin with a roof of the body colour. `centreZ` is the middle of its base.
void addCabin(MeshBuilder& b, const Frame& f, float centreZ, float length, float height,
              float slope) {
    glm::vec3 size(f.width - 0.1f, height, length);
    Taper taper{{0.86f, 0.74f}, -slope};
    addRoundedBox(b, {0.f, f.tubTop - 0.01f + height * 0.5f, centreZ}, size, 0.07f, 1, P::kGlass,
                  kNoTurn, taper);
    float roofZ = centreZ - slope;
    addRoundedBox(b, {0.f, f.tubTop - 0.01f + height + 0.02f, roofZ},
                  {size.x * 0.86f - 0.04f, 0.06f, length * 0.74f - 0.06f}, 0.03f, 1, f.body);
}

// ---------------------------------------------------------------------------------------
// [SECTION] bodies

void addSedan(MeshBuilder& b, const Frame& f) {
    addChassis(b, f, 0.37f);
    addLights(b, f, 0.37f);
    addCabin(b, f, -0.1f, 0.98f, 0.27f, 0.04f);
}

void addHatchback(MeshBuilder& b, const Frame& f) {
    addChassis(b, f, 0.37f);
    addLights(b, f, 0.37f);
    addCabin(b, f, -0.22f, 1.1f, 0.29f, 0.08f);
    // Twin stripes over the hood and the roof.
    for (float s : {-1.f, 1.f}) {
        addBox(b, {s * 0.09f, f.tubTop + 0.004f, 0.58f}, {0.08f, 0.012f, 0.56f}, P::kWhitePaint);
        addBox(b, {s * 0.09f, f.tubTop + 0.32f, -0.3f}, {0.08f, 0.012f, 0.62f}, P::kWhitePaint);
    }
}

void addTaxi(MeshBuilder& b, const Frame& f) {
    addSedan(b, f);
    float roofTop = f.tubTop - 0.01f + 0.27f + 0.05f;
    addRoundedBox(b, {0.f, roofTop + 0.06f, -0.14f}, {0.36f, 0.12f, 0.16f}, 0.03f, 1,
                  P::kWhitePaint);
    addBox(b, {0.f, roofTop + 0.06f, -0.14f}, {0.3f, 0.05f, 0.17f}, P::kTrim);
}

void addSportsCar(MeshBuilder& b, const Frame& f) {
    addChassis(b, f, 0.36f);
    addLights(b, f, 0.36f);
    addCabin(b, f, -0.16f, 0.86f, 0.22f, 0.1f);
    // Rear wing on two posts.
    for (float s : {-1.f, 1.f})
        addBox(b, {s * 0.24f, f.tubTop + 0.05f, -f.halfLength + 0.12f}, {0.05f, 0.1f, 0.06f},
               P::kTrim);
    addRoundedBox(b, {0.f, f.tubTop + 0.12f, -f.halfLength + 0.12f},
                  {f.width - 0.04f, 0.04f, 0.18f}, 0.02f, 1, P::kTrim);
    addBox(b, {0.f, f.tubTop + 0.004f, 0.5f}, {0.14f, 0.012f, 0.62f}, P::kWhitePaint);
}

void addVan(MeshBuilder& b, const Frame& f) {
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
                  1, P::kWhitePaint);
}

void addPickup(MeshBuilder& b, const Frame& f) {
    addChassis(b, f, 0.46f);
    addLights(b, f, 0.37f);
    addCabin(b, f, 0.2f, 0.78f, 0.3f, 0.05f);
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
}

void addBus(MeshBuilder& b, const Frame& f) {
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
                  P::kWhitePaint);
}

// A city bus over four cells: a tall box with a row of windows, doors on the kerb side,
// a destination sign over the windscreen.
void addCityBus(MeshBuilder& b, const Frame& f) {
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
                  P::kWhitePaint);
    for (float z : {-0.9f, 0.5f})
        addBox(b, {0.f, top + 0.05f, z}, {0.3f, 0.05f, 0.3f}, P::kTrim);
}

// A box truck over four cells: a short cab with a windscreen, a tall cargo box behind it.
void addTruck(MeshBuilder& b, const Frame& f) {
    addChassis(b, f, 0.5f);
    addLights(b, f, 0.34f);
    const float cabBack = f.halfLength - 0.95f;
    addCabin(b, f, f.halfLength - 0.5f, 0.7f, 0.36f, 0.06f);
    // The cargo box, a shade lighter than nothing: white, with the body colour as a stripe.
    const float boxFront = cabBack - 0.06f, boxBack = -f.halfLength + 0.02f;
    const float boxHeight = 0.74f;
    addRoundedBox(b, {0.f, f.tubTop - 0.02f + boxHeight * 0.5f, (boxFront + boxBack) * 0.5f},
                  {f.width, boxHeight, boxFront - boxBack}, 0.06f, 1, P::kWhitePaint);
    addBox(b, {0.f, f.tubTop + boxHeight * 0.45f, (boxFront + boxBack) * 0.5f},
           {f.width + 0.006f, 0.14f, boxFront - boxBack - 0.1f}, f.body);
    addBox(b, {0.f, f.tubTop + boxHeight * 0.5f, boxBack - 0.004f},
           {0.02f, boxHeight - 0.1f, 0.01f}, P::kTrim);
}

// ---------------------------------------------------------------------------------------
// [SECTION] meshes

int wrapStyle(int style, int count) {
    int s = style % count;
    return s < 0 ? s + count : s;
}

int lengthOf(const CarLook& look) {
    return std::clamp(look.length, 2, 4);
}

int stylesOf(int length) {
    return length == 2 ? kSmallStyles : length == 3 ? kLongStyles : kBigStyles;
}

std::shared_ptr<gridlock::Mesh> buildCarMesh(const CarLook& look, MeshBuilder& b) {
    const int length = lengthOf(look);
    Frame f;
    f.length = static_cast<float>(length) - kCarEndGap;
    f.halfLength = f.length * 0.5f;
    f.body = look.body;
    if (length == 2) {
        switch (wrapStyle(look.style, kSmallStyles)) {
            case 0:
                addSedan(b, f);
                break;
            case 1:
                addHatchback(b, f);
                break;
            case 2:
                addTaxi(b, f);
                break;
            default:
                addSportsCar(b, f);
                break;
        }
    } else if (length == 4) {
        if (wrapStyle(look.style, kBigStyles) == 0)
            addCityBus(b, f);
        else
            addTruck(b, f);
    } else {
        switch (wrapStyle(look.style, kLongStyles)) {
            case 0:
                addVan(b, f);
                break;
            case 1:
                addPickup(b, f);
                break;
            default:
                addBus(b, f);
                break;
        }
    }
    return b.build("Car " + std::to_string(length) + "/" + std::to_string(look.style));
}

// Cars of one look share mesh and material (so they batch) for as long as one of them
// lives; nothing is kept once the last is gone.
struct SharedCar {
    std::weak_ptr<gridlock::Mesh> mesh;
    std::weak_ptr<gridlock::Material> material;
};

using LookKey = std::tuple<int, int, float, float, float, float>;

LookKey keyOf(const CarLook& look) {
    const int length = lengthOf(look);
    const int style = wrapStyle(look.style, stylesOf(length));
    return {length, style, look.body.r, look.body.g, look.body.b, look.body.a};
}

}  // namespace

int CarStyleCount(int length) {
    return stylesOf(std::clamp(length, 2, 4));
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

    const int length = lengthOf(look);
    const float half = static_cast<float>(length) * 0.5f;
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
