#pragma once
// The cars of the board, built from primitives into one mesh each: a rounded glossy body in
// the car's colour, a cabin of dark glass, four wheels, headlights at the front (+z) and red
// tail lights at the back (-z), in one of the shapes of the car skins, with the skin's paint
// pattern over it. Any shape builds at any length (the body fills length - kCarEndGap).

#include "content/skins/car_skin_designs.h"
#include "platform/core/color.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"

namespace Kestrel::Models {

struct CarLook {
    int length = 2;  // cells
    Skins::CarShape shape = Skins::CarShape::Sedan;
    gridlock::Color body;
    gridlock::Color accent = gridlock::Color::white();
    Skins::CarPattern pattern = Skins::CarPattern::Plain;
};

// The look of copy `copy` of a `length`-cell car of the skin.
CarLook SkinCarLook(const Skins::CarSkinDesign& skin, int length, int copy);

struct CarModel {
    // The one renderer of the whole car ("Lit", palette in _MainTex, _Color white).
    gridlock::MeshRenderer* body = nullptr;
    // Grey puffs at the back, low, at z = -length / 2; stopped.
    gridlock::ParticleEmitter* exhaust = nullptr;
    // Sparks at the front, at z = +length / 2; stopped.
    gridlock::ParticleEmitter* hit = nullptr;
};

// Width of every car and the gap it leaves to the next cell.
inline constexpr float kCarWidth = 0.82f;
inline constexpr float kCarEndGap = 0.22f;

// Builds under `parent` a car facing +z, centred on the parent's origin, standing on y = 0.
// Cars of the same look share their mesh and material while any of them lives.
CarModel BuildCar(gridlock::SceneObject& parent, const CarLook& look);

}  // namespace Kestrel::Models
