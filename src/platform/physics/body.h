#pragma once
// A body makes the colliders on its object and its descendants move (those without a
// nearer Body of their own).
//
// Dynamic (the default): the simulation moves it under gravity, contacts, its velocity and
// any ConstantForce on its object, and writes the result back to the object's transform
// after every step. Writing the transform yourself teleports it.
//
// Kinematic: it goes where its transform says, read at every step; it pushes dynamic bodies
// and reports contacts, but nothing pushes it. Its velocity reads what its transform did
// over the last step, and setting it has no effect.
//
// Deactivating or disabling a body takes it out of the world at once and clears its
// velocities; its colliders become static if they are still active.

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace gridlock {

struct BodyState;

class Body : public Component {
  public:
    Body();
    ~Body() override;

    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);

    float mass() const { return mass_; }
    // Positive and finite, else refused with an error line.
    void setMass(float mass);

    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool useGravity);

    // World units per second.
    glm::vec3 velocity() const;
    void setVelocity(glm::vec3 velocity);
    // Radians per second about each world axis.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(glm::vec3 velocity);

    // The fraction of speed (or spin) lost per second, 0..1.
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);

    // Continuous collision: a fast body is swept between steps so that it cannot pass through
    // a thin collider. Off by default: it costs time and takes some bounce out of contacts.
    bool continuousCollision() const { return continuous_; }
    void setContinuousCollision(bool continuous);

    // A dynamic body that has been still for a while sleeps until something touches it.
    bool isSleeping() const;
    void wakeUp();

    bool inWorld() const;

  protected:
    void onEnabled() final;
    void onDisabled() final;

  private:
    friend class WorldState;
    std::string describe() const;
    bool checkVector(glm::vec3 v, const char* what) const;
    bool checkDrag(float drag, const char* what) const;

    bool kinematic_ = false;
    float mass_ = 1.f;
    bool useGravity_ = true;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool continuous_ = false;
    // Velocities while the body is outside the world (applied when it enters).
    glm::vec3 velocity_{0.f};
    glm::vec3 angularVelocity_{0.f};
    std::unique_ptr<BodyState> state_;
};

}  // namespace gridlock
