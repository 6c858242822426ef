// Particle emitters: bursts, rates, lifetimes, looping, and "alive" with children.

#include <gtest/gtest.h>

#include "platform/core/scene_object.h"
#include "platform/render/particle_emitter.h"
#include "testkit/harness.h"

namespace gridlock {
namespace {

// Steps emitters through harness frames of a chosen length and compares particle counts, play
// state and motion at known times. The helper gives one burst at time 0, a single exact lifetime
// and a half-second cycle, so a test can tell the end of emission from the death of the last
// particle. Each test makes its harness before any scene object.
ParticleSettings burstOf(int count, float life) {
    ParticleSettings s;
    s.bursts = {{0.f, count}};
    s.lifetimeMin = s.lifetimeMax = life;
    s.duration = 0.5f;
    return s;
}

TEST(Particles, BurstLivesItsLifetimeThenTheEmitterIsNoLongerAlive) {
    testkit::Harness h(0.1);
    auto* e = SceneObject::create("Fx")->addComponent<ParticleEmitter>(burstOf(12, 1.f));
    h.frames(1);
    EXPECT_FALSE(e->isAlive());
    e->play();
    EXPECT_EQ(e->particleCount(), 12);  // a burst at time 0 goes off at once
    EXPECT_TRUE(e->isPlaying());
    h.frames(6);  // 0.6 s: the cycle is over, the particles still fly
    EXPECT_FALSE(e->isPlaying());
    EXPECT_TRUE(e->isAlive());
    EXPECT_EQ(e->particleCount(), 12);
    // Eleven frames make 1.1 s, one step past the 1 s lifetime, so rounding in the sum of steps
    // cannot decide the result.
    h.frames(5);
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_FALSE(e->isAlive());
}

TEST(Particles, SimulationMovesWithSpeedAndGravity) {
    testkit::Harness h(0.05);
    ParticleSettings s = burstOf(1, 10.f);
    s.shape = EmitShape::Point;
    s.speedMin = s.speedMax = 2.f;
    s.gravity = 10.f;
    s.sizeOverLife = Curve::linear(0.f, 1.f, 1.f, 0.f);
    s.sizeMin = s.sizeMax = 1.f;
    auto* e = SceneObject::create("Fx")->addComponent<ParticleEmitter>(s);
    e->play();
    e->simulate(0.5f);
    const Particle& p = e->particles().front();
    EXPECT_NEAR(p.velocity.y, 2.f - 5.f, 1e-4f);  // up at 2, gravity took 5
    // The half second is one step that moves with the velocity after gravity: -3 * 0.5 = -1.5.
    // Averaging the old and new velocity would give -0.25.
    EXPECT_NEAR(p.position.y, (2.f - 5.f) * 0.5f, 1e-4f);
    // Age 0.5 of a 10 s life is 0.05 along the curve from 1 to 0.
    EXPECT_NEAR(p.size, 0.95f, 1e-4f);
}

TEST(Particles, PlayStopAndAliveCoverChildren) {
    testkit::Harness h(0.1);
    SceneObject* root = SceneObject::create("Effect");
    auto* parent = root->addComponent<ParticleEmitter>(burstOf(3, 0.3f));
    auto* child = SceneObject::create("Sparks", &root->transform())
                      ->addComponent<ParticleEmitter>(burstOf(4, 2.f));
    parent->play();
    EXPECT_EQ(child->particleCount(), 4);
    h.frames(8);  // the parent's particles are gone, the child's live on
    EXPECT_FALSE(parent->isAlive(false));
    EXPECT_TRUE(parent->isAlive());
    // The parent has no particles left, so the check after this shows that the child's were
    // cleared too.
    parent->stop(true, true);
    EXPECT_FALSE(parent->isAlive());
    // With a rate and looping set, the child would keep playing if the parent's play(false)
    // reached it.
    child->settings().ratePerSecond = 10.f;
    child->settings().looping = true;
    parent->play(false);
    EXPECT_FALSE(child->isPlaying());
}

TEST(Particles, RateAndLoopingBursts) {
    testkit::Harness h(0.1);
    ParticleSettings s;
    s.ratePerSecond = 30.f;
    // Nothing dies within the test, so the count is the total emitted.
    s.lifetimeMin = s.lifetimeMax = 100.f;
    s.duration = 1.f;
    s.looping = true;
    s.bursts = {{0.5f, 5}};
    auto* e = SceneObject::create("Fx")->addComponent<ParticleEmitter>(s);
    e->play();
    h.frames(10);  // one whole cycle: 30 from the rate and one burst
    EXPECT_EQ(e->particleCount(), 35);
    h.frames(10);
    EXPECT_EQ(e->particleCount(), 70);
    EXPECT_TRUE(e->isPlaying());
    // The cap equals the present count; a third cycle would otherwise bring it to 105.
    e->settings().maxParticles = 70;
    h.frames(10);
    EXPECT_EQ(e->particleCount(), 70);
}

TEST(Particles, DisablingClearsAndStops) {
    testkit::Harness h;
    auto* e = SceneObject::create("Fx")->addComponent<ParticleEmitter>(burstOf(5, 5.f));
    e->play();
    // No frame runs before the checks, so the 5 s particles vanish through the deactivation and
    // not through age.
    e->object().setActive(false);
    EXPECT_EQ(e->particleCount(), 0);
    EXPECT_FALSE(e->isPlaying());
}

TEST(ColorGradients, InterpolateBetweenKeysAndHoldTheEnds) {
    // The keys are given out of order on purpose: 0.25 must still fall halfway between the keys at
    // 0 and 0.5.
    ColorGradient g({{0.5f, Color(0, 0, 0)}, {1.f, Color(1, 1, 1)}, {0.f, Color(1, 0, 0)}});
    EXPECT_EQ(g.evaluate(-1.f), Color(1, 0, 0));
    EXPECT_EQ(g.evaluate(0.25f), Color(0.5f, 0, 0));
    EXPECT_EQ(g.evaluate(0.75f), Color(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(g.evaluate(3.f), Color(1, 1, 1));
    EXPECT_EQ(ColorGradient().evaluate(0.3f), Color::white());
}

}  // namespace
}  // namespace gridlock
