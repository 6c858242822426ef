/*
 * Showing a win stores the reward as both the won and the collected amount and switches touch
 * input on; collecting a single coin raises the collected amount by one. The other steps do
 * nothing and leave the environment as it was.
 */
#include "game/win_reward.h"

#include "board/ui_touch_handler.h"
#include "game/environment_controller.h"

namespace Kestrel {

// Seam: the reward screen replaces these bodies.
void WinReward::LinkButton(EnvironmentController&) {}

void WinReward::CopyPanel(EnvironmentController&, const EnvironmentController&) {}

void WinReward::Show(EnvironmentController& environment, const Level&, int reward) {
    environment.winAmountOfCoins = reward;
    environment.collectedAmount = reward;
    UITouchHandler::SetEnabled(true);
}

void WinReward::CollectCoin(EnvironmentController& environment) { ++environment.collectedAmount; }

void WinReward::CollectCoins(EnvironmentController&) {}

void WinReward::GetX3Click(EnvironmentController&) {}

void WinReward::HideWinCanvas(EnvironmentController*) {}

}  // namespace Kestrel
