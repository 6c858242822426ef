#pragma once
// Moves an interface rectangle's anchored position (with its depth) with DOAnchoredPosition.

#include <glm/glm.hpp>

#include "platform/ui/rect_node.h"
#include "tween/do_tween.h"

namespace Kestrel {

class DoAnchoredPositionTween final : public DoTween<gridlock::RectNode, glm::vec3> {
  public:
    glm::vec3 TargetValue() override;
    void SetTargetValue(glm::vec3 value) override;

  protected:
    TweenCasePtr StartLoopTween(gridlock::RectNode& component, glm::vec3 value,
                                float time) override;
};

}  // namespace Kestrel
