/*
 * Three recipes for the particle emitter: one looping stream and two one-shot bursts. Each
 * function fills a fresh settings struct and returns it by value, so a caller can adjust its copy
 * without touching another emitter's. Fields not set here keep the defaults of ParticleSettings.
 */
#include "content/models/particle_effects.h"

namespace Kestrel::Models {

using gridlock::Color;
using gridlock::ColorGradient;
using gridlock::Curve;
using gridlock::ParticleSettings;

ParticleSettings exhaustPuffs() {
    ParticleSettings s;
    s.duration = 1.f;
    s.looping = true;
    s.playOnEnable = false;
    s.ratePerSecond = 16.f;
    s.lifetimeMin = 0.55f;
    s.lifetimeMax = 0.85f;
    s.speedMin = 0.5f;
    s.speedMax = 0.9f;
    s.sizeMin = 0.14f;
    s.sizeMax = 0.2f;
    s.startColor = Color::hex(0xc3c7cf, 0.8f);
    s.drag = 0.6f;
    s.gravity = -0.4f;  // warm exhaust rises a little
    s.shape = gridlock::EmitShape::Cone;
    s.shapeRadius = 0.03f;
    s.coneAngle = 18.f;
    s.sizeOverLife = Curve::linear(0.f, 1.f, 1.f, 2.6f);
    s.colorOverLife = ColorGradient({{0.f, Color(1, 1, 1, 0.9f)}, {1.f, Color(1, 1, 1, 0.f)}});
    // At 16 puffs a second living at most 0.85 s, about 14 are alive at once, well under this cap.
    s.maxParticles = 40;
    return s;
}

ParticleSettings hitSparks() {
    ParticleSettings s;
    s.duration = 0.4f;
    s.looping = false;
    s.bursts = {{0.f, 16}};
    s.lifetimeMin = 0.3f;
    s.lifetimeMax = 0.5f;
    s.speedMin = 2.f;
    s.speedMax = 3.6f;
    s.sizeMin = 0.1f;
    s.sizeMax = 0.18f;
    s.startColor = Color::hex(0xfff3a0);
    s.gravity = 7.f;
    s.shape = gridlock::EmitShape::Cone;
    s.shapeRadius = 0.15f;
    s.coneAngle = 60.f;
    s.sizeOverLife = Curve::linear(0.f, 1.f, 1.f, 0.2f);
    s.colorOverLife = ColorGradient(
        {{0.f, Color::white()}, {0.5f, Color::hex(0xffb347)}, {1.f, Color::hex(0xff7a1a, 0.f)}});
    s.blend = gridlock::BlendMode::Additive;
    // Room for three full bursts of 16, so quick repeated hits can overlap.
    s.maxParticles = 48;
    return s;
}

ParticleSettings dustBurst() {
    ParticleSettings s;
    s.duration = 0.6f;
    s.looping = false;
    s.bursts = {{0.f, 14}};
    s.lifetimeMin = 0.35f;
    s.lifetimeMax = 0.6f;
    s.speedMin = 1.2f;
    s.speedMax = 2.4f;
    s.sizeMin = 0.14f;
    s.sizeMax = 0.24f;
    s.startColor = Color::hex(0xe9e2d3, 0.9f);
    // Positive gravity pulls the dust down, where the exhaust's negative value lifts it.
    s.gravity = 3.f;
    s.drag = 1.5f;
    s.shape = gridlock::EmitShape::Cone;
    s.shapeRadius = 0.2f;
    s.coneAngle = 40.f;
    s.sizeOverLife = Curve::linear(0.f, 0.8f, 1.f, 1.8f);
    s.colorOverLife = ColorGradient({{0.f, Color::white()}, {1.f, Color(1, 1, 1, 0.f)}});
    // Two bursts of 14 fit together; raise this along with the burst size if more must overlap.
    s.maxParticles = 40;
    return s;
}

}  // namespace Kestrel::Models
