#pragma once
// Fades a transparency group (a whole interface subtree) with DOFade.

#include "platform/ui/transparency_group.h"
#include "tween/do_tween.h"

namespace Kestrel {

class DoFadeTween final : public DoTween<gridlock::TransparencyGroup, float> {
  public:
    float TargetValue() override;
    void SetTargetValue(float value) override;

  protected:
    TweenCasePtr StartLoopTween(gridlock::TransparencyGroup& component, float value,
                                float time) override;
};

}  // namespace Kestrel
