#pragma once
// The win screen's reward, as the environment runs it: the win panel, the coin shower
// that fills it, counting the coins, the triple reward and the continue tap's credit.
//
// The panel, the coins and the currencies come with the reward screen, a later piece.
// Until then the win screen shows the reward amount only in the environment's state and
// hands input back at once, so that a tap continues to the next level.

namespace Kestrel {

class EnvironmentController;
class Level;

class WinReward {
public:
    static void LinkButton(EnvironmentController& environment);
    static void CopyPanel(EnvironmentController& environment, const EnvironmentController& refference);
    static void Show(EnvironmentController& environment, const Level& level, int reward);
    static void CollectCoin(EnvironmentController& environment);
    static void CollectCoins(EnvironmentController& environment);
    static void GetX3Click(EnvironmentController& environment);
    // The win panel fades out as the next level comes in.
    static void HideWinCanvas(EnvironmentController* environment);
};

}  // namespace Kestrel
