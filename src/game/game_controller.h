#pragma once
// Owns the game as a whole: start-up of the other controllers, the two level counters and
// their save object, the start and win stages, finishing, skipping and replaying levels,
// and skin changes coming from the store.

#include <memory>

#include "framework/save/save_object_handle.h"
#include "framework/ui/ui_controller.h"
#include "game/game_hud.h"
#include "game/level/game_configurations.h"
#include "game/level/level.h"
#include "game/level/skin_templates.h"
#include "game/level_save.h"
#include "platform/core/component.h"
#include "store/currencies_controller.h"
#include "store/product_data.h"
#include "store/tab_data.h"

namespace Kestrel {

class GameController : public gridlock::Component {
  public:
    // Set in the scene.
    gridlock::Ref<UIController> uiController;
    gridlock::Ref<CurrenciesController> currenciesController;
    std::shared_ptr<const Kestrel::LevelDatabase> levelDatabase;
    std::shared_ptr<const Kestrel::GameConfigurations> gameConfigurations;
    GameHud* gameUI = nullptr;  // the HUD page, found at start; a remembering stand-in without one

    static gridlock::Ref<GameController> instance;
    static SaveObjectHandle<LevelSave> levelSave;  // asked again after a save is replaced
    static bool StartStage;
    static bool WinStage;
    static bool skipp;

    static const Kestrel::GameConfigurations& GameConfigurations();
    static const Kestrel::LevelDatabase& LevelDatabase();
    static GameHud& GameUI();

    static int CurrentLevelId();
    static void SetCurrentLevelId(int value);
    static int ActualLevelId();
    static void SetActualLevelId(int value);

    static void StartGame();
    static void NextLevel(bool withTransition);
    static void CalculateNextLevel(bool withTransition);
    static void StartLevel(int levelId, bool withLogo);
    static void StartLevelWithTransition(int levelId);
    static void PreviousLevel();
    static void FirstLevel();
    static void PrevLevelDev();
    static void FirstLevelDev();
    static void FinishLevel();
    static void SkipLevel();
    static void ReplayLevel();
    // Skin changes from the store: the pools (and the environment) are built again from the
    // new skin; during play the level's cars (or obstacles) are placed again.
    static void SetCarSkin(Store::ProductData& product,
                           const CarProductBehavior& characterSkinProduct);
    static void SetEnvironmentSkin(Store::ProductData& product,
                                   const EnvironmentProductBehavior& environmentSkinProduct);
    // The store's selection event: a product whose template carries no skin table of its
    // tab's kind is ignored.
    void OnProductSelected(Store::TabType tab, Store::ProductData& product);

    static void WipeStatics();
    static std::shared_ptr<const Level> LevelHandle(int levelId);

  protected:
    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;
    void onFirstFrame() override;

  private:
    static RememberingHud& fallbackHud();
    // Whether a skin change places the level's cars or obstacles again.
    static bool PlacesAgain();
    int productSelectedListener = 0;
};

}  // namespace Kestrel
