#pragma once
// Turns its target's world Euler angles (degrees) with DORotate.

#include <glm/glm.hpp>

#include "platform/core/transform.h"
#include "tween/do_tween.h"

namespace Kestrel {

class DoRotateTween final : public DoTween<gridlock::Transform, glm::vec3> {
  public:
    glm::vec3 TargetValue() override;
    void SetTargetValue(glm::vec3 value) override;

  protected:
    TweenCasePtr StartLoopTween(gridlock::Transform& component, glm::vec3 value,
                                float time) override;
};

}  // namespace Kestrel
