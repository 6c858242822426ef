#pragma once
// The cars of the board, built from primitives into one mesh each: a rounded glossy body in
// the car's colour, a cabin of dark glass, four wheels, headlights at the front (+z) and red
// tail lights at the back (-z). Length 2 is a car, length 3 a van, pickup or small bus,
// length 4 a city bus or a box truck; `style` picks among the variants of a length (any
// int; it wraps).

#include <vector>

#include "platform/core/color.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"

namespace Kestrel::Models {

struct CarLook {
    int length = 2;  // cells: 2 to 4 (anything else is built as the nearest of those)
    gridlock::Color body;
    int style = 0;
};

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

// How many styles a length has (styles wrap around this).
int CarStyleCount(int length);

}  // namespace Kestrel::Models
