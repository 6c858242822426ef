#pragma once
// A building sign that falls over at the first tap and stays fallen.

#include "board/environment_prop.h"
#include "platform/core/component.h"
#include "platform/render/animator.h"

namespace Kestrel {

class BuildingSign : public gridlock::Component, public EnvironmentProp {
  public:
    BuildingSign();

    gridlock::Ref<gridlock::Animator> animator;
    bool hasFallen = false;

    void Tap() override;

  protected:
    void onCreated() override { hasFallen = false; }

  private:
    int hasFallenTrigger;
};

}  // namespace Kestrel
