#include "game/coins_rain.h"

#include <algorithm>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "framework/pools/pool.h"
#include "game/camera_controller.h"
#include "game/coin.h"
#include "game/environment_controller.h"
#include "game/level_controller.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "store/currencies_controller.h"
#include "tween/tween.h"

namespace Kestrel {

namespace {

// A float in [0, 1): one draw of the source, like every ranged draw, so that the order of
// draws alone fixes a shower.
float Uniform01(gridlock::Random& random) {
    return static_cast<float>(random.next() >> 40) * (1.f / 16777216.f);
}

// Four draws in x, y, z, w order, normalised; the identity in the (practically impossible)
// case that all four come out zero.
glm::quat RandomRotation(gridlock::Random& random) {
    const float x = Uniform01(random);
    const float y = Uniform01(random);
    const float z = Uniform01(random);
    const float w = Uniform01(random);
    const glm::quat q(w, x, y, z);
    const float length = glm::length(q);
    return length > 0.f ? q / length : glm::quat(1.f, 0.f, 0.f, 0.f);
}

}  // namespace

glm::vec3 CoinsRain::GetRandomRoadPosition(Road road, float altitude) {
    const Level* level = LevelController::CurrentLevel();
    const float w = level ? static_cast<float>(level->Size().x) : 0.f;
    const float h = level ? static_cast<float>(level->Size().y) : 0.f;
    float x0 = -3.f, x1 = w + 3.f, z0 = -3.f, z1 = h + 3.f;
    switch (road) {
        case Road::Left:
            x1 = 2.f;
            break;
        case Road::Top:
            z0 = h - 2.f;
            break;
        case Road::Right:
            x0 = w - 2.f;
            break;
        case Road::Bottom:
            z1 = 2.f;
            break;
    }
    gridlock::Random& random = gridlock::Random::global();
    const float x = random.range(x0, x1);
    const float y = altitude + ALTITUDE_SPREAD * Uniform01(random);
    const float z = random.range(z0, z1);
    return {x, y, z};
}

namespace {

// Coins that could not be dropped still count, a frame later: after the caller has set the
// reward they count towards (the triple reward raises it right after its shower starts).
void CountUndropped(int coins) {
    Tween::NextFrame([coins] {
        if (EnvironmentController* environment = LevelController::Environment())
            for (int i = 0; i < coins; ++i)
                environment->CollectCoin();
    });
}

}  // namespace

void CoinsRain::RainCoins(int amount, Currency::Type type) {
    if (amount <= 0) return;
    Currency* currency = CurrenciesController::GetCurrency(type);
    Pool* pool = currency ? currency->Pool() : nullptr;
    if (!pool) {
        gridlock::Log::error("[CoinsRain]: Currency " + Currency::TypeName(type) +
                             " has no coin pool");
        CountUndropped(amount);
        return;
    }
    if (!CameraController::instance) {
        gridlock::Log::error("[CoinsRain]: There is no camera to rain the coins from");
        CountUndropped(amount);
        return;
    }
    const float altitude =
        std::max(CameraController::instance->Position().y - ALTITUDE_BELOW_CAMERA, MIN_ALTITUDE);
    gridlock::Random& random = gridlock::Random::global();
    for (int i = 0; i < amount; ++i) {
        gridlock::SceneObject* object = pool->GetPooledObject(true);
        Coin* coin = object ? object->getComponent<Coin>() : nullptr;
        if (!coin) {
            gridlock::Log::error("[CoinsRain]: The coin pool " + pool->Name() +
                                 " gave an object without a Coin");
            if (object) object->setActive(false);
            CountUndropped(amount - i);
            return;
        }
        const float speed = MIN_SPEED + SPEED_SPREAD * Uniform01(random);
        const glm::vec3 position = GetRandomRoadPosition(static_cast<Road>(i % 4), altitude);
        const glm::quat rotation = RandomRotation(random);
        coin->Init({0.f, -speed, 0.f}, position, rotation);
    }
}

void CoinsRain::RainBonusCoins(int coins, int rewardRaise) {
    RainCoins(coins, Currency::Type::Coins);
    if (EnvironmentController::instance)
        EnvironmentController::instance->winAmountOfCoins += rewardRaise;
}

}  // namespace Kestrel
