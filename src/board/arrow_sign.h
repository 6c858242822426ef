#pragma once
// An arrow sign: its top arrows step through four animations on taps (with a cooldown),
// and now and then its lower arrows play an idle animation.

#include "board/environment_prop.h"
#include "platform/core/component.h"
#include "platform/render/animator.h"

namespace Kestrel {

class ArrowSign : public gridlock::Component, public EnvironmentProp {
  public:
    ArrowSign();

    gridlock::Ref<gridlock::Animator> animator;
    int arrowState = 0;  // 0..3
    double lastTime = 0.0;
    double lastTimeBottomArrows = 0.0;

    void Tap() override;

  protected:
    void onCreated() override;
    void onFrame() override;

  private:
    int bottomArrowTrigger, middleArrowTrigger;
    int topArrowTriggers[4];
};

}  // namespace Kestrel
