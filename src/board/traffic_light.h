#pragma once
// A traffic light: a light flickers to grey now and then, the light sways slightly when
// left alone, and a tap spins it (with a cooldown).

#include "board/environment_prop.h"
#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/render/animator.h"

namespace Kestrel {

class TrafficLight : public gridlock::Component, public EnvironmentProp {
  public:
    TrafficLight();

    gridlock::Ref<gridlock::Animator> animator;
    gridlock::Ref<gridlock::SceneObject> topColoredLight, middleColoredLight, bottomColoredLight;
    gridlock::Ref<gridlock::SceneObject> topGrayLight, middleGrayLight, bottomGrayLight;
    double lastTimeLightFlicked = 0.0;
    double lastTimeSlightRotation = 0.0;
    double lastTimeTap = 0.0;

    void Tap() override;

  protected:
    void onCreated() override;
    void onFrame() override;

  private:
    void Flicker(const gridlock::Ref<gridlock::SceneObject>& colored,
                 const gridlock::Ref<gridlock::SceneObject>& gray);

    int slightRotationTrigger, tapRotationTrigger;
};

}  // namespace Kestrel
