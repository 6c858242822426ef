#pragma once
// Colours an interface graphic (image or text) with DOColor.

#include "platform/core/color.h"
#include "platform/ui/graphic.h"
#include "tween/do_tween.h"

namespace Kestrel {

class DoColorTween final : public DoTween<gridlock::Graphic, gridlock::Color> {
  public:
    gridlock::Color TargetValue() override;
    void SetTargetValue(gridlock::Color value) override;

  protected:
    TweenCasePtr StartLoopTween(gridlock::Graphic& component, gridlock::Color value,
                                float time) override;
};

}  // namespace Kestrel
