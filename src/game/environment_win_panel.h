#pragma once
// The win panel: a canvas over the board on the win screen with the reward, the
// triple-reward button and the no-thanks text. Its layout, entrance and buttons come with
// the reward screen; until then the scene holds no win panel and the environment's
// reward seam (win_reward.h) stands in for it.

#include "platform/core/component.h"

namespace Kestrel {

class EnvironmentWinPanel : public gridlock::Component {};

}  // namespace Kestrel
