#pragma once
// Sound kinds: a player's volume (fades in and out of music and sounds).

#include "platform/audio/audio_player.h"
#include "tween/tween_component_case.h"
#include "tween/tween_types.h"

namespace Kestrel {

class TweenCaseVolume final : public ComponentTweenCase<gridlock::AudioPlayer, float> {
  public:
    TweenCaseVolume(gridlock::AudioPlayer& player, float resultValue);
    void Invoke(float deltaTime) override;
    void DefaultComplete() override;
};

namespace TweenExtensions {

TweenCasePtr DOVolume(gridlock::AudioPlayer& tweenObject, float resultValue, float time,
                      float delay = 0.f, bool unscaledTime = false,
                      TweenType tweenType = TweenType::Frame);

}  // namespace TweenExtensions

}  // namespace Kestrel
