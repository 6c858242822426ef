#pragma once
// A particle system: emits camera-facing quads in bursts and/or at a steady rate, moves
// them with their speed, gravity and drag, and fades and sizes them over their life.
// play, stop, clear and isAlive act on the child emitters too unless told otherwise,
// which is how an effect made of several emitters is handled as one.

#include <memory>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/curve.h"
#include "platform/core/random.h"
#include "platform/render/shader.h"

namespace gridlock {

class Texture;

// Colour keyed over [0, 1], linear between keys; holds the end keys outside them.
class ColorGradient {
  public:
    struct Key {
        float time = 0.f;
        Color color;
    };
    ColorGradient() = default;
    explicit ColorGradient(std::vector<Key> keys);
    static ColorGradient between(Color from, Color to) {
        return ColorGradient({{0, from}, {1, to}});
    }
    Color evaluate(float t) const;
    bool empty() const { return keys_.empty(); }

  private:
    std::vector<Key> keys_;
};

struct ParticleBurst {
    float time = 0.f;  // seconds into the emitter's cycle
    int count = 10;
};

enum class EmitShape { Point, Sphere, Cone };

struct ParticleSettings {
    float duration = 1.f;  // one cycle; a looping emitter starts the next at its end
    bool looping = false;
    bool playOnEnable = false;
    float lifetimeMin = 1.f, lifetimeMax = 1.f;
    float speedMin = 2.f, speedMax = 4.f;
    float sizeMin = 0.2f, sizeMax = 0.3f;
    Color startColor = Color::white();
    float gravity = 0.f;  // world units per second squared, downwards
    float drag = 0.f;     // fraction of speed lost per second
    float ratePerSecond = 0.f;
    std::vector<ParticleBurst> bursts;
    int maxParticles = 500;
    EmitShape shape = EmitShape::Cone;  // cones open along the object's up axis
    float shapeRadius = 0.1f;
    float coneAngle = 25.f;       // degrees from the axis
    Curve sizeOverLife;           // factor over normalised age; empty: 1
    ColorGradient colorOverLife;  // multiplies the start colour; empty: white
    BlendMode blend = BlendMode::Alpha;
    std::shared_ptr<Texture> texture;  // null: a soft round dot
    bool worldSpace = true;            // false: particles move with the object
};

struct Particle {
    glm::vec3 position{0.f};  // world space, or the object's space when not worldSpace
    glm::vec3 velocity{0.f};
    float age = 0.f;
    float lifetime = 1.f;
    float startSize = 1.f;
    Color startColor;
    // Current values, updated by the simulation.
    float size = 1.f;
    Color color;
};

class ParticleEmitter : public Component {
  public:
    ParticleEmitter() = default;
    explicit ParticleEmitter(ParticleSettings settings) : settings_(std::move(settings)) {}

    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }

    void play(bool withChildren = true);
    // Stops emitting; live particles finish their lives unless cleared.
    void stop(bool withChildren = true, bool clearParticles = false);
    void clear(bool withChildren = true);
    void emit(int count);
    bool isPlaying() const { return playing_; }
    // Emitting, or with particles still alive.
    bool isAlive(bool withChildren = true) const;
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Particle position in world space.
    glm::vec3 worldPosition(const Particle& p) const;
    void setSeed(std::uint64_t seed) { random_.setSeed(seed); }

    // Advances by dt seconds (the frame hook calls it with the scaled frame time).
    void simulate(float dt);

    static const std::vector<ParticleEmitter*>& all() { return all_; }

  protected:
    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;

  private:
    void spawn();
    template <class Fn>
    void forSelfAndChildren(bool withChildren, Fn fn);

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    Random random_{0x51a7e5ull};
    bool playing_ = false;
    float cycleTime_ = 0.f;
    float rateAccumulator_ = 0.f;
    static std::vector<ParticleEmitter*> all_;
};

}  // namespace gridlock
