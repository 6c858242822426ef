/*
 * Simulates particles on the CPU and keeps a list of the enabled emitters. Each frame the hook
 * advances the cycle clock, emits what bursts and rate call for, then moves, ages and recolours
 * the particles and drops the expired ones. Playing and stopping only switch emission, so
 * particles go on moving after a stop. Every new particle passes through one spawn routine, which
 * enforces the limit and sets its starting state.
 */
#include "platform/render/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace gridlock {

std::vector<ParticleEmitter*> ParticleEmitter::all_;

ColorGradient::ColorGradient(std::vector<Key> keys) : keys_(std::move(keys)) {
    // Evaluation relies on ascending times. Stability keeps equal times in the given order, so two
    // keys at 0.5 make a hard step: 0.5 itself gives the first colour, anything later starts from
    // the second.
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
}

Color ColorGradient::evaluate(float t) const {
    if (keys_.empty()) return Color::white();
    if (t <= keys_.front().time) return keys_.front().color;
    for (std::size_t i = 1; i < keys_.size(); ++i) {
        if (t <= keys_[i].time) {
            const Key& a = keys_[i - 1];
            const Key& b = keys_[i];
            float span = b.time - a.time;
            float f = span > 0.f ? (t - a.time) / span : 1.f;
            return Color::lerpUnclamped(a.color, b.color, f);
        }
    }
    return keys_.back().color;
}

template <class Fn>
void ParticleEmitter::forSelfAndChildren(bool withChildren, Fn fn) {
    if (!withChildren) {
        fn(*this);
        return;
    }
    std::vector<ParticleEmitter*> emitters;
    object().getComponentsInChildren<ParticleEmitter>(emitters, true);
    for (ParticleEmitter* e : emitters)
        fn(*e);
}

void ParticleEmitter::play(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleEmitter& e) {
        // An emitter that is already playing keeps its cycle and does not repeat its opening
        // bursts.
        if (e.playing_) return;
        e.playing_ = true;
        e.cycleTime_ = 0.f;
        e.rateAccumulator_ = 0.f;
        // Bursts at time 0 go off at once, so a burst played this frame shows this frame.
        for (const ParticleBurst& b : e.settings_.bursts)
            if (b.time <= 0.f) e.emit(b.count);
    });
}

void ParticleEmitter::stop(bool withChildren, bool clearParticles) {
    forSelfAndChildren(withChildren, [clearParticles](ParticleEmitter& e) {
        e.playing_ = false;
        if (clearParticles) e.particles_.clear();
    });
}

void ParticleEmitter::clear(bool withChildren) {
    forSelfAndChildren(withChildren, [](ParticleEmitter& e) { e.particles_.clear(); });
}

bool ParticleEmitter::isAlive(bool withChildren) const {
    if (playing_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    std::vector<ParticleEmitter*> emitters;
    object().getComponentsInChildren<ParticleEmitter>(emitters, true);
    for (const ParticleEmitter* e : emitters)
        if (e->playing_ || !e->particles_.empty()) return true;
    return false;
}

void ParticleEmitter::emit(int count) {
    for (int i = 0; i < count; ++i)
        spawn();
}

void ParticleEmitter::spawn() {
    // At the limit new particles are dropped, not queued, and live ones are never replaced.
    if (static_cast<int>(particles_.size()) >= settings_.maxParticles) return;
    const ParticleSettings& s = settings_;
    Particle p;
    glm::vec3 dir(0.f, 1.f, 0.f);
    glm::vec3 offset(0.f);
    switch (s.shape) {
        case EmitShape::Point:
            break;
        case EmitShape::Sphere: {
            // A uniform height and a uniform angle spread directions evenly over the sphere; two
            // uniform angles would crowd the poles.
            float z = random_.range(-1.f, 1.f);
            float a = random_.range(0.f, glm::two_pi<float>());
            float r = std::sqrt(std::max(0.f, 1.f - z * z));
            dir = {r * std::cos(a), z, r * std::sin(a)};
            offset = dir * s.shapeRadius * random_.value();
            break;
        }
        case EmitShape::Cone: {
            float a = random_.range(0.f, glm::two_pi<float>());
            // The square root offsets the smaller area near the axis, which would otherwise draw
            // too many particles. The disc radius below uses it for the same reason.
            float spread = glm::radians(s.coneAngle) * std::sqrt(random_.value());
            dir = {std::sin(spread) * std::cos(a), std::cos(spread),
                   std::sin(spread) * std::sin(a)};
            float r = s.shapeRadius * std::sqrt(random_.value());
            // Reuses the angle of the direction, so a particle starting off the axis also leans
            // outwards on that side.
            offset = {r * std::cos(a), 0.f, r * std::sin(a)};
            break;
        }
    }
    float speed = random_.range(s.speedMin, s.speedMax);
    if (s.worldSpace) {
        // The transform is applied once, at birth, so moving the object later does not drag these
        // particles along.
        const Transform& t = transform();
        p.position = t.transformPoint(offset);
        p.velocity = t.transformDirection(dir) * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    // The age is divided by the lifetime in each step, so it must stay above zero.
    p.lifetime = std::max(1e-3f, random_.range(s.lifetimeMin, s.lifetimeMax));
    p.startSize = random_.range(s.sizeMin, s.sizeMax);
    p.startColor = s.startColor;
    p.size = p.startSize * (s.sizeOverLife.empty() ? 1.f : s.sizeOverLife.evaluate(0.f));
    Color over = s.colorOverLife.evaluate(0.f);
    p.color = {p.startColor.r * over.r, p.startColor.g * over.g, p.startColor.b * over.b,
               p.startColor.a * over.a};
    particles_.push_back(p);
}

void ParticleEmitter::simulate(float dt) {
    if (dt < 0.f) return;
    const ParticleSettings& s = settings_;
    if (playing_) {
        float before = cycleTime_;
        cycleTime_ += dt;
        // The window excludes its start and includes its end, so a burst fires once as the clock
        // passes it, and those at time 0 are left to play().
        for (const ParticleBurst& b : s.bursts)
            if (b.time > before && b.time <= cycleTime_) emit(b.count);
        if (s.ratePerSecond > 0.f) {
            // Fractions carry over between frames: at 10 per second and 0.016 s steps, the seventh
            // step reaches 1.12, emits one and keeps 0.12.
            rateAccumulator_ += s.ratePerSecond * dt;
            int n = static_cast<int>(rateAccumulator_);
            rateAccumulator_ -= static_cast<float>(n);
            emit(n);
        }
        if (cycleTime_ >= s.duration) {
            if (s.looping) {
                // With duration 1, a clock at 1.05 wraps to 0.05. Bursts from 0 to 0.05 must fire
                // here, because the next window opens just after 0.05.
                cycleTime_ = std::fmod(cycleTime_, std::max(1e-3f, s.duration));
                for (const ParticleBurst& b : s.bursts)
                    if (b.time <= cycleTime_) emit(b.count);
            } else {
                playing_ = false;
            }
        }
    }
    // Clamped so that a long step stops a particle instead of reversing it: drag 3 over 0.5 s
    // would give -0.5.
    float keep = std::max(0.f, 1.f - s.drag * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= s.gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        float life = std::clamp(p.age / p.lifetime, 0.f, 1.f);
        p.size = p.startSize * (s.sizeOverLife.empty() ? 1.f : s.sizeOverLife.evaluate(life));
        Color over = s.colorOverLife.evaluate(life);
        p.color = {p.startColor.r * over.r, p.startColor.g * over.g, p.startColor.b * over.b,
                   p.startColor.a * over.a};
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
}

glm::vec3 ParticleEmitter::worldPosition(const Particle& p) const {
    return settings_.worldSpace ? p.position : transform().transformPoint(p.position);
}

void ParticleEmitter::onEnabled() {
    all_.push_back(this);
    // Starts this emitter alone; child emitters follow their own setting when they are enabled.
    if (settings_.playOnEnable) play(false);
}

void ParticleEmitter::onDisabled() {
    std::erase(all_, this);
    playing_ = false;
    particles_.clear();
}

void ParticleEmitter::onFrame() {
    simulate(Time::deltaTime());
}

}  // namespace gridlock
