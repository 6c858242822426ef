#include "content/models/parking_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/models/car_model.h"
#include "content/models/model_colors.h"
#include "content/models/model_parts.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"

namespace Kestrel::Models {

using gridlock::Color;
using gridlock::Texture;
using gridlock::Vertex;
namespace P = Palette;

namespace {

// Where the marks are, in pattern units: one unit is a cell deep or a bay across.
constexpr float kEdgeLineFrom = 0.16f;  // from the strip's outer edge (0.25 outside the board)
constexpr float kEdgeLineTo = 0.25f;
constexpr float kBayMarkTo = 1.55f;  // bay marks reach 1.3 cells into the board
constexpr float kBayMarkHalfWidth = 0.035f;
constexpr float kMiddleV = 0.7f;  // the plain band the middle strip samples

// Coverage of a mark [a, b] over the pixel [p0, p1], for soft but crisp edges.
float coverage(float a, float b, float p0, float p1) {
    return std::clamp((std::min(b, p1) - std::max(a, p0)) / (p1 - p0), 0.f, 1.f);
}

}  // namespace

std::shared_ptr<Texture> makeParkingPatternTexture() {
    const int w = kPatternBayPixels * kPatternBays, h = kPatternCellPixels * kPatternCells;
    auto t = std::make_shared<Texture>(w, h);
    const float bayWidth = 1.f;  // in bay units; the world width of a bay is about a cell
    for (int y = 0; y < h; ++y) {
        float v0 = static_cast<float>(y) / kPatternCellPixels;
        float v1 = static_cast<float>(y + 1) / kPatternCellPixels;
        float edge = coverage(kEdgeLineFrom, kEdgeLineTo, v0, v1);
        float along = coverage(kEdgeLineFrom, kBayMarkTo, v0, v1);
        for (int x = 0; x < w; ++x) {
            float u0 = static_cast<float>(x) / kPatternBayPixels;
            float u1 = static_cast<float>(x + 1) / kPatternBayPixels;
            // Bay marks on every bay boundary, the tile's edges included (they wrap).
            float across = 0.f;
            for (int k = 0; k <= kPatternBays; ++k) {
                float c = bayWidth * static_cast<float>(k);
                across = std::max(across,
                                  coverage(c - kBayMarkHalfWidth, c + kBayMarkHalfWidth, u0, u1));
            }
            float paint = std::max(edge, along * across);
            t->setPixel(x, y, Color(paint, paint, paint, 1.f));
        }
    }
    t->setWrap(gridlock::TextureWrap::Repeat);
    t->setFilter(gridlock::TextureFilter::Linear);
    t->markChanged();
    return t;
}

std::shared_ptr<gridlock::Material> makeParkingPatternMaterial(int boardWidth,
                                                               const EnvironmentLook& look) {
    auto m = std::make_shared<gridlock::Material>(gridlock::Shader::find("Pattern"));
    m->setTexture("_PatternTex", makeParkingPatternTexture());
    m->setColor("_ColorA", Color::hex(look.boardAsphalt));
    m->setColor("_LineColorA", Color::hex(look.boardLine));
    m->setColor("_ColorB", Color::hex(look.calmAsphalt));
    m->setColor("_LineColorB", Color::hex(look.calmLine));
    m->setVector("_Tiling", {static_cast<float>(std::max(1, boardWidth / 3)), 1.f, 0.f, 0.f});
    m->setFloat("_BlendCoef", 0.f);
    return m;
}

std::shared_ptr<gridlock::Mesh> parkingStripMesh(ParkingStrip strip) {
    const float x0 = strip == ParkingStrip::Near ? -1.f : 0.f, x1 = x0 + 1.f;
    const float z0 = strip == ParkingStrip::Near ? -1.f : 0.f;
    std::vector<Vertex> v;
    std::vector<std::uint32_t> indices;
    // A flat quad from z = za to zb (za < zb) at height y, with v = va at za and vb at zb.
    auto quad = [&](float za, float zb, float va, float vb, float y) {
        const glm::vec3 up(0.f, 1.f, 0.f);
        auto i = static_cast<std::uint32_t>(v.size());
        v.push_back({{x0, y, za}, up, {0.f, va}});
        v.push_back({{x0, y, zb}, up, {0.f, vb}});
        v.push_back({{x1, y, zb}, up, {1.f, vb}});
        v.push_back({{x1, y, za}, up, {1.f, va}});
        indices.insert(indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    };
    // v runs from the strip's outer edge inwards: up from the near edge on the near strip,
    // down from the far edge on the far strip. On boards under ten rows these two overlap:
    // each is a hair higher on the half by its own edge and a hair lower on the other half,
    // so wherever they overlap the one whose edge is nearer wins and its bay marks show
    // (where both are low they show the same plain asphalt). The high half reaches a little
    // over the low one so that no crack opens at the step, whichever side the camera is on.
    const float step = 0.001f, reach = 0.01f;  // under the roads, which lie at 0.002 and up
    switch (strip) {
        case ParkingStrip::Near:
            quad(z0, z0 + 0.5f + reach, 0.f, 0.5f + reach, step);
            quad(z0 + 0.5f, z0 + 1.f, 0.5f, 1.f, -step);
            break;
        case ParkingStrip::Far:
            quad(z0, z0 + 0.5f, 1.f, 0.5f, -step);
            quad(z0 + 0.5f - reach, z0 + 1.f, 0.5f + reach, 0.f, step);
            break;
        case ParkingStrip::Middle:
            // The controller lifts this strip to y = 0.01; the mesh sinks it back below the
            // other two, so it only fills the gap between them on deep boards and never
            // draws its plain band across their bay marks on shallow ones.
            quad(z0, z0 + 1.f, kMiddleV, kMiddleV, -0.012f);
            break;
    }
    const char* names[] = {"Near Parking Strip", "Middle Parking Strip", "Far Parking Strip"};
    return std::make_shared<gridlock::Mesh>(names[static_cast<int>(strip)], std::move(v),
                                            std::move(indices));
}

gridlock::SceneObject* buildParkingStrip(gridlock::Transform& parent, const std::string& name,
                                         ParkingStrip strip,
                                         const std::shared_ptr<gridlock::Material>& material) {
    gridlock::SceneObject* o = addChild(parent, name);
    auto* r = o->addComponent<gridlock::MeshRenderer>(parkingStripMesh(strip), material);
    r->setCastShadows(false);
    return o;
}

gridlock::SceneObject* buildFreeParking(gridlock::Transform& parent, const std::string& name,
                                        glm::vec3 position, int bays, int parkedCars, int colorSeed,
                                        const EnvironmentLook& look) {
    gridlock::SceneObject* lot = addChild(parent, name, position);
    const float bay = 1.1f, depth = 2.6f;
    float width = bay * static_cast<float>(bays);
    gridlock::MeshBuilder b;
    addFlat(b, {-0.2f, -0.2f}, {width + 0.2f, depth + 0.2f}, 0.004f, Color::hex(look.boardAsphalt));
    addBox(b, {width * 0.5f, 0.006f, depth - 0.06f}, {width, 0.006f, 0.08f},
           Color::hex(look.boardLine));
    for (int i = 0; i <= bays; ++i)
        addBox(b, {bay * static_cast<float>(i), 0.006f, depth * 0.5f + 0.3f},
               {0.07f, 0.006f, depth - 0.6f}, Color::hex(look.boardLine));
    // A low curb stop in each bay.
    for (int i = 0; i < bays; ++i)
        addRoundedBox(b, {bay * (static_cast<float>(i) + 0.5f), 0.04f, depth - 0.35f},
                      {0.6f, 0.08f, 0.12f}, 0.03f, 1, Color::hex(look.curbLight));
    addMergedRenderer(*lot, b, name, 0.f, false);

    const Skins::CarSkinDesign& classic = Skins::CarSkinDesigns().front();
    for (int i = 0; i < std::min(parkedCars, bays); ++i) {
        int bayIndex = (i * 2 + colorSeed) % bays;
        gridlock::SceneObject* car =
            addChild(*lot, "Parked Car",
                     {bay * (static_cast<float>(bayIndex) + 0.5f), 0.f, depth * 0.5f + 0.1f});
        BuildCar(*car, SkinCarLook(classic, 2, colorSeed + i * 3));
    }
    return lot;
}

}  // namespace Kestrel::Models
