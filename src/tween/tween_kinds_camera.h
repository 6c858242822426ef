#pragma once
// Camera kinds: the field of view and the orthographic size (DOSize on a camera). Both hold
// the camera component by a checked handle: it may be removed before its object.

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

class TweenCaseOrthographicSize final : public TweenCaseFunction<gridlock::Camera*, float> {
  public:
    TweenCaseOrthographicSize(gridlock::Camera& camera, float resultValue);
    bool Validate() override { return static_cast<bool>(camera_); }
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;

  private:
    gridlock::Ref<gridlock::Camera> camera_;
};

}  // namespace Kestrel
