#pragma once
// Camera kinds. The orthographic size (DOSize on a camera) waits for orthographic cameras
// in the renderer; the field of view is on the core camera already.

#include "platform/core/camera.h"
#include "tween/tween_case_function.h"

namespace Kestrel {

class TweenCaseFieldOfView final : public TweenCaseFunction<gridlock::Camera*, float> {
  public:
    TweenCaseFieldOfView(gridlock::Camera& camera, float resultValue);
    bool Validate() override { return static_cast<bool>(camera_); }
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

  private:
    gridlock::Ref<gridlock::Camera> camera_;  // the component may go before its object
};

}  // namespace Kestrel
