#pragma once
// The win screen's coin shower: coins taken from a currency's coin pool and dropped from
// above the camera's height beside the four sides of the board in turn, each falling
// straight down at its own speed with a random tumble.

#include <glm/glm.hpp>

#include "store/currency.h"

namespace Kestrel {

class CoinsRain {
  public:
    // Which side of the board a coin falls beside.
    enum class Road { Left = 0, Top = 1, Right = 2, Bottom = 3 };

    static constexpr float ALTITUDE_BELOW_CAMERA = 10.f;
    // The lowest altitude a shower starts at: above the roofs around the board. A camera
    // close over a small board (a wide screen fits it from nearer) stands less than 10 above
    // the floor, and coins dropped from below the floor would never land.
    static constexpr float MIN_ALTITUDE = 5.f;
    static constexpr float ALTITUDE_SPREAD = 20.f;
    static constexpr float MIN_SPEED = 20.f;
    static constexpr float SPEED_SPREAD = 20.f;

    // Drops `amount` coins of the currency, coin i beside road i mod 4. Nothing falls (with
    // an error line) when the currency has no coin pool or there is no camera to fall past;
    // the coins that cannot fall are counted on the next frame all the same, so that the win
    // screen's count still reaches its reward.
    static void RainCoins(int amount, Currency::Type type);

    // A random point beside one side of the current level's board, between `altitude` and
    // 20 above it.
    static glm::vec3 GetRandomRoadPosition(Road road, float altitude);

    // What the ad orchestrator grants after a rewarded interstitial on the win screen: a
    // further shower of `coins` coins, and `rewardRaise` more on the current environment's
    // reward, so that the count reaches the raised reward and decides again.
    static void RainBonusCoins(int coins, int rewardRaise);
};

}  // namespace Kestrel
