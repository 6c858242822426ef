#pragma once
// The base of the kinds whose target is one component (a rect node, a graphic, a sound
// player...): the case belongs to the component's object and stays valid while the component
// itself lives, so a component removed before its object never leaves the case dangling.

#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "tween/tween_case_function.h"

namespace Kestrel {

template <class TComponent, class TValue>
class ComponentTweenCase : public TweenCaseFunction<TComponent*, TValue> {
  public:
    ComponentTweenCase(TComponent& target, TValue result)
        : TweenCaseFunction<TComponent*, TValue>(&target, std::move(result)), target_(&target) {
        this->parentObject = &target.object();
    }
    bool Validate() override { return static_cast<bool>(target_); }

  private:
    gridlock::Ref<TComponent> target_;
};

}  // namespace Kestrel
