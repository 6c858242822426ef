#pragma once
// One reward coin of the win screen's shower. It falls under gravity, and the first time it
// touches the floor it chimes and, 0.7 s later, is pulled through the air towards the win
// panel's coin picture with a force that grows the longer it flies. It finishes when it
// enters the coins' gathering trigger, or after 2 s of pull when it never gets there: it
// shrinks away, goes back to its pool and is counted by the environment.
//
// Every launched coin is counted exactly once and within a bounded time, whatever happens
// to it: a coin that has not touched the floor 2.5 s after its launch (it came to rest on a
// roof, or fell past the floor's edge) is pulled in as if it had landed, and one that is
// still not counted 8 s after its launch (its object was switched off under it, its shrink
// was cut short) is counted there and then. The win screen waits for the count, so one lost
// coin would hold it for ever.

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/physics/body.h"
#include "platform/physics/constant_force.h"

namespace Kestrel {

class Coin : public gridlock::Component {
  public:
    static constexpr float PULL_DELAY = 0.7f;         // seconds from landing to the pull
    static constexpr float PULL_FORCE = 20.f;         // at the start of the pull
    static constexpr float PULL_FORCE_GROWTH = 15.f;  // added per second of pull
    static constexpr float MAX_PULL_TIME = 2.f;       // then the coin is counted anyway
    static constexpr float LANDING_PITCH = 0.75f;
    static constexpr float SHRINK_DURATION = 0.15f;
    static constexpr float LANDING_TIMEOUT = 2.5f;  // from the launch: pulled in unlanded
    static constexpr float COUNT_TIMEOUT = 8.f;     // from the launch: counted at the latest

    // Set by the coin template.
    gridlock::Ref<gridlock::Body> coinRigidbody;
    gridlock::Ref<gridlock::ConstantForce> coinConstantForce;

    bool forceEnabled = false;  // the pull is active
    bool collided = false;      // the coin has touched the floor
    bool triggerable = false;   // the gathering trigger may catch it
    float timeAlive = 0.f;      // seconds since the pull started
    float flightTime = 0.f;     // seconds since the launch

    // Places, activates and launches the coin with every flag and the pull cleared.
    void Init(glm::vec3 initialVelocity, glm::vec3 position, glm::quat rotation);
    // Clears the flags, the pull and the scale so that the pool can hand the coin out again.
    void Disable();

  protected:
    void onPhysicsStep() override;
    void onContact(const gridlock::Contact& contact) override;
    void onTrigger(const gridlock::Contact& contact) override;

  private:
    void Land();
    void StartPull();
    void Finish();
    void Count();
    void SetForce(glm::vec3 force);

    // Moves on with every launch, count and reset, so that a delayed call made for an earlier
    // flight of this pooled coin (or for this one, once it is counted) finds itself stale and
    // does nothing.
    std::uint32_t flight = 0;
};

}  // namespace Kestrel
