#pragma once
// A force (and torque) applied to the dynamic Body on the same object at every physics step,
// for as long as this component is enabled.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace gridlock {

class WorldState;

class ConstantForce : public Component {
  public:
    ConstantForce() = default;
    explicit ConstantForce(glm::vec3 force, glm::vec3 torque = glm::vec3(0.f));
    ~ConstantForce() override;

    // Newtons, world axes. Non-finite values are refused with an error line.
    glm::vec3 force() const { return force_; }
    void setForce(glm::vec3 force);
    glm::vec3 torque() const { return torque_; }
    void setTorque(glm::vec3 torque);

  protected:
    void onEnabled() final;
    void onDisabled() final;

  private:
    friend class WorldState;
    glm::vec3 force_{0.f};
    glm::vec3 torque_{0.f};
    WorldState* world_ = nullptr;  // registered with while enabled
    int worldIndex_ = -1;
};

}  // namespace gridlock
