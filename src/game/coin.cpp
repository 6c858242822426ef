/*
 * Runs a pooled coin from launch to count through physics callbacks and delayed calls. Init starts
 * the flight, a floor contact or the landing timeout leads to Land, then StartPull, Finish and
 * Count follow, with a second timer that can go straight to Count. The flight number ties these
 * steps together: each delayed call keeps the number it was made under and acts only if it still
 * matches.
 */
#include "game/coin.h"

#include <optional>

#include "game/environment_controller.h"
#include "game/game_audio_controller.h"
#include "game/level_controller.h"
#include "game/physics_layers.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "tween/tween.h"
#include "tween/tween_extensions.h"

namespace Kestrel {

namespace {

// Below this length the division would give a wild or undefined direction, so the pull is dropped
// instead.
constexpr float kSamePoint = 0.00001f;

// The win panel's coin picture, read anew each time the pull needs it.
std::optional<glm::vec3> GatherPoint() {
    // With no environment or panel there is no target: the force becomes zero, and the pull's time
    // limit still finishes the coin.
    EnvironmentController* environment = LevelController::Environment();
    EnvironmentWinPanel* panel = environment ? environment->EnvironmentWinPanel() : nullptr;
    if (!panel) return std::nullopt;
    return panel->CoinGatherPoint();
}

// The unit vector from `from` towards the gathering point; zero when there is none or the
// two are (nearly) the same point.
glm::vec3 TowardsGatherPoint(glm::vec3 from) {
    const std::optional<glm::vec3> to = GatherPoint();
    if (!to) return glm::vec3(0.f);
    const glm::vec3 d = *to - from;
    const float length = glm::length(d);
    return length < kSamePoint ? glm::vec3(0.f) : d / length;
}

}  // namespace

void Coin::SetForce(glm::vec3 force) {
    if (coinConstantForce) coinConstantForce->setForce(force);
}

void Coin::Init(glm::vec3 initialVelocity, glm::vec3 position, glm::quat rotation) {
    ++flight;
    transform().setPositionAndRotation(position, rotation);
    transform().setLocalScale(glm::vec3(1.f));
    object().setActive(true);
    forceEnabled = collided = triggerable = false;
    timeAlive = flightTime = 0.f;
    if (coinRigidbody) coinRigidbody->setVelocity(initialVelocity);
    SetForce(glm::vec3(0.f));

    gridlock::Ref<Coin> self(this);
    // If this launch is number 5, Count moves it to 6, and the timer below, still holding 5, does
    // nothing when it fires.
    const std::uint32_t launched = flight;
    Tween::DelayedCall(COUNT_TIMEOUT, [self, launched] {
        if (self && self->flight == launched) self->Count();
    });
}

void Coin::Disable() {
    ++flight;
    forceEnabled = collided = triggerable = false;
    timeAlive = flightTime = 0.f;
    SetForce(glm::vec3(0.f));
    transform().setLocalScale(glm::vec3(1.f));
}

void Coin::onContact(const gridlock::Contact& contact) {
    // Later bounces are ignored, so a flight chimes and calls Land once at most.
    if (collided || contact.tag != PhysicsLayers::FLOOR_TAG) return;
    collided = true;
    GameAudioController::PlayFinalCoinCollect(LANDING_PITCH);
    GameAudioController::VibrateShort();
    Land();
}

void Coin::Land() {
    gridlock::Ref<Coin> self(this);
    const std::uint32_t launched = flight;
    Tween::DelayedCall(PULL_DELAY, [self, launched] {
        if (self && self->flight == launched) self->StartPull();
    });
}

void Coin::StartPull() {
    SetForce(PULL_FORCE * TowardsGatherPoint(transform().position()));
    // Both go on together: until the pull starts, a coin that falls through the gathering trigger
    // is not caught.
    forceEnabled = triggerable = true;
    timeAlive = 0.f;
}

void Coin::onPhysicsStep() {
    flightTime += gridlock::Time::fixedDeltaTime();
    if (!collided && flightTime > LANDING_TIMEOUT) {
        // Marked as landed without the chime, so that a later floor contact cannot start a second
        // pull.
        collided = true;
        Land();
    }
    if (!forceEnabled) return;
    timeAlive += gridlock::Time::fixedDeltaTime();
    // The direction is worked out again at each step, and the strength grows from 20 to 35 after
    // one second and 50 after two.
    SetForce((PULL_FORCE + PULL_FORCE_GROWTH * timeAlive) *
             TowardsGatherPoint(transform().position()));
    if (timeAlive > MAX_PULL_TIME) Finish();
}

void Coin::onTrigger(const gridlock::Contact& contact) {
    if (triggerable && contact.tag == PhysicsLayers::COINS_GATHER_POINT_TAG) Finish();
}

// A coin finishes once per flight: it can neither be caught again while it shrinks nor
// give up the pull on top of having arrived.
void Coin::Finish() {
    triggerable = forceEnabled = false;
    gridlock::Ref<Coin> self(this);
    const std::uint32_t launched = flight;
    TweenExtensions::DOScale(*this, 0.f, SHRINK_DURATION)
        ->SetEasing(Ease::Type::QuadIn)
        ->OnComplete([self, launched] {
            if (self && self->flight == launched) self->Count();
        });
}

void Coin::Count() {
    // Moving the number on first makes the pending timeout and shrink callbacks stale. A new
    // launch before the next frame moves it again, so the Disable queued below cannot reset a coin
    // already in flight.
    const std::uint32_t counted = ++flight;
    triggerable = forceEnabled = false;
    object().setActive(false);
    gridlock::Ref<Coin> self(this);
    Tween::NextFrame([self, counted] {
        if (self && self->flight == counted) self->Disable();
    });
    if (EnvironmentController* environment = LevelController::Environment())
        environment->CollectCoin();
    GameAudioController::VibrateShort();
}

}  // namespace Kestrel
