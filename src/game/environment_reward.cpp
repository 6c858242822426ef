// The reward operations of the environment: the win screen's start with its coin shower,
// counting the coins that arrive, crediting the reward on continue, and the triple reward.

#include "ads/ads_manager.h"
#include "board/ui_touch_handler.h"
#include "framework/save/save_controller.h"
#include "game/coins_rain.h"
#include "game/environment_controller.h"
#include "game/game_audio_controller.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "platform/core/scene_object.h"
#include "store/currencies_controller.h"

namespace Kestrel {

namespace {

constexpr float kFirstCoinPitch = 0.75f;
constexpr float kCoinPitchRise = 0.5f;  // over the whole reward
constexpr int kTripleRewardShower = 4;  // more coins per coin of the reward
constexpr int kTripleRewardFactor = 5;  // the reward with the extra shower counted in

// An ad's completion comes back later: when the environment that asked has been replaced by
// another skin meanwhile, the current one carries the win screen on. When the win screen itself
// is gone (a new game scene), there is nothing to carry on.
EnvironmentController* StillThere(const gridlock::Ref<EnvironmentController>& asked) {
    if (!GameController::WinStage) return nullptr;
    return asked ? asked.get() : LevelController::Environment();
}

}  // namespace

void EnvironmentController::ShowWinPanel(const Level& level, int amountOfCoins) {
    UITouchHandler::SetEnabled(false);
    additionalCoinsAnimation = false;
    collectedAmount = 0;
    winAmountOfCoins = amountOfCoins;
    if (environmentWinPanel) {
        environmentWinPanel->Show(level);
        if (coinsGatherTrigger)
            coinsGatherTrigger->transform().setPosition(environmentWinPanel->CoinGatherPoint());
    }
    CoinsRain::RainCoins(winAmountOfCoins, Currency::Type::Coins);
}

void EnvironmentController::CollectCoin() {
    ++collectedAmount;
    // A reward of zero has no share per coin: its coins chime at the top pitch.
    const float share = winAmountOfCoins != 0 ? static_cast<float>(collectedAmount) /
                                                    static_cast<float>(winAmountOfCoins)
                                              : 1.f;
    GameAudioController::PlayFinalCoinCollect(kFirstCoinPitch + kCoinPitchRise * share);
    if (environmentWinPanel) {
        environmentWinPanel->BounceCoin();
        environmentWinPanel->SetCoinsAmount(collectedAmount);
    }
    // Equality, not "at least": coins counted past the reward decide nothing, and a reward
    // raised while the screen is up decides again when the count reaches it.
    if (collectedAmount != winAmountOfCoins) return;

    if (additionalCoinsAnimation) {
        UITouchHandler::SetEnabled(true);
        CurrenciesController::Add(Currency::Type::Coins, winAmountOfCoins);
        GameController::CalculateNextLevel(true);
        SaveController::ForceSave();
    } else if (GameController::skipp) {
        if (environmentWinPanel) startRoutine(environmentWinPanel->ShowButtons());
        GameController::skipp = false;
    } else {
        gridlock::Ref<EnvironmentController> self(this);
        if (AdsManager* ads = AdsManager::Instance())
            ads->vantaintersetialcalling([self] {
                EnvironmentController* environment = StillThere(self);
                if (environment && environment->environmentWinPanel)
                    environment->startRoutine(environment->environmentWinPanel->ShowButtons());
            });
    }
}

void EnvironmentController::CollectCoins() {
    CurrenciesController::Add(Currency::Type::Coins, winAmountOfCoins);
}

void EnvironmentController::GetX3Click() {
    gridlock::Ref<EnvironmentController> self(this);
    AdsManager* ads = AdsManager::Instance();
    if (!ads) return;
    ads->vantacallingreward([self] {
        EnvironmentController* environment = StillThere(self);
        if (!environment) return;
        CoinsRain::RainCoins(kTripleRewardShower * environment->winAmountOfCoins,
                             Currency::Type::Coins);
        environment->winAmountOfCoins *= kTripleRewardFactor;
        UITouchHandler::SetEnabled(false);
        environment->additionalCoinsAnimation = true;
        CurrenciesController::Add(Currency::Type::Coins, environment->winAmountOfCoins);
    });
}

}  // namespace Kestrel
