// [SECTION] index
//   state     the counters, the tuning and the HUD, as the scene set them
//   life      creation, the store's event, the first frame
//   levels    starting, advancing, going back and building a level
//   winning   finishing, skipping and replaying a level
//   skins     a product chosen in the store

#include "game/game_controller.h"

#include <limits>

#include "board/ui_touch_handler.h"
#include "framework/save/save_controller.h"
#include "framework/startup/game_loading.h"
#include "framework/ui/ui_controller.h"
#include "game/camera_controller.h"
#include "game/game_audio_controller.h"
#include "game/level_controller.h"
#include "game/level_objects_spawner.h"
#include "game/level_pool_handler.h"
#include "game/ui_game.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/device/calendar.h"
#include "platform/io/preference_store.h"
#include "store/store_controller.h"
#include "tasks/database_script.h"

namespace Kestrel {

using gridlock::Preferences;

gridlock::Ref<GameController> GameController::instance;
SaveObjectHandle<LevelSave> GameController::levelSave;
bool GameController::StartStage = false;
bool GameController::WinStage = false;
bool GameController::skipp = false;

namespace {
// Tuning and levels when the scene gave none (a test scene): empty but valid.
const Kestrel::LevelDatabase& emptyDatabase() {
    static const Kestrel::LevelDatabase db;
    return db;
}
const Kestrel::GameConfigurations& emptyConfigurations() {
    static const Kestrel::GameConfigurations c;
    return c;
}

// Saved counters that point outside the database (a damaged save, or one from a build with
// more levels) would give an empty board that can never be won: the level is chosen as
// advancing would have chosen it, the counter's own level while it is inside the database and
// a random one past the last.
void KeepSavedLevelInDatabase() {
    const int count = GameController::LevelDatabase().LevelsCount();
    if (count == 0) return;  // a scene without levels has nothing to choose from
    if (GameController::CurrentLevelId() < 0) {
        gridlock::Log::error("[GameController]: The saved level counter " +
                             std::to_string(GameController::CurrentLevelId()) +
                             " is negative; counting from the first level");
        GameController::SetCurrentLevelId(0);
    }
    const int saved = GameController::ActualLevelId();
    if (saved >= 0 && saved < count) return;
    const int current = GameController::CurrentLevelId();
    GameController::SetActualLevelId(current < count ? current
                                                     : gridlock::Random::global().range(0, count));
    gridlock::Log::error("[GameController]: The saved level " + std::to_string(saved) +
                         " is not one of the " + std::to_string(count) + " levels; playing level " +
                         std::to_string(GameController::ActualLevelId()));
}
}  // namespace

// ---------------------------------------------------------------------------------------
// [SECTION] state

RememberingHud& GameController::fallbackHud() {
    static RememberingHud hud;
    return hud;
}

void GameController::WipeStatics() {
    instance.reset();
    levelSave = {};
    StartStage = WinStage = skipp = false;
    fallbackHud() = RememberingHud();
}

const Kestrel::GameConfigurations& GameController::GameConfigurations() {
    return instance && instance->gameConfigurations ? *instance->gameConfigurations
                                                    : emptyConfigurations();
}

const Kestrel::LevelDatabase& GameController::LevelDatabase() {
    return instance && instance->levelDatabase ? *instance->levelDatabase : emptyDatabase();
}

GameHud& GameController::GameUI() {
    return instance && instance->gameUI ? *instance->gameUI : fallbackHud();
}

int GameController::CurrentLevelId() {
    return levelSave ? levelSave->CurrentLevelID : 0;
}
void GameController::SetCurrentLevelId(int value) {
    if (levelSave) levelSave->CurrentLevelID = value;
}
int GameController::ActualLevelId() {
    return levelSave ? levelSave->ActualLevelID : 0;
}
void GameController::SetActualLevelId(int value) {
    if (levelSave) levelSave->ActualLevelID = value;
}

// ---------------------------------------------------------------------------------------
// [SECTION] life

void GameController::onCreated() {
    instance = this;
    SaveController::Initialise(false, false, -1.f);
    levelSave = SaveObjectHandle<LevelSave>("level");
    levelSave.get();  // made with both counters 0 when the save has none
}

void GameController::onEnabled() {
    productSelectedListener = Store::StoreController::OnProductSelected.add(
        [self = gridlock::Ref<GameController>(this)](Store::TabType tab,
                                                     Store::ProductData& product) {
            if (self) self->OnProductSelected(tab, product);
        });
}

void GameController::onDisabled() {
    Store::StoreController::OnProductSelected.remove(productSelectedListener);
    productSelectedListener = 0;
}

void GameController::onFirstFrame() {
    if (uiController) uiController->Initialise();
    if (currenciesController) currenciesController->Initialise();
    if (UIGame* page = UIController::GetPage<UIGame>()) gameUI = page;
    Store::StoreController::Init();
    LevelController::Init();
    KeepSavedLevelInDatabase();
    StartLevel(ActualLevelId(), true);
    StartStage = true;
    WinStage = false;
    if (uiController) {
        uiController->InitialisePages();
        UIController::ShowPage<UIGame>();
    }
    GameLoading::MarkAsReadyToHide();
}

// ---------------------------------------------------------------------------------------
// [SECTION] levels

void GameController::StartGame() {
    StartStage = false;
    LevelController::LoadObstaclesAndCars();
    GameUI().SetSkipButtonVisibility(true);
    if (LevelController::CurrentLevel())
        CameraController::ChangeAngleToGamePosition(*LevelController::CurrentLevel());
}

void GameController::NextLevel(bool withTransition) {
    CalculateNextLevel(withTransition);
    SaveController::ForceSave();
}

void GameController::CalculateNextLevel(bool withTransition) {
    const int count = LevelDatabase().LevelsCount();
    SetCurrentLevelId(CurrentLevelId() + 1);
    if (CurrentLevelId() < count) {
        SetActualLevelId(CurrentLevelId());
    } else if (count > 1) {
        // Past the last level: a random level, never the one just played.
        const int previous = ActualLevelId();
        do {
            SetActualLevelId(gridlock::Random::global().range(0, count));
        } while (ActualLevelId() == previous);
    } else {
        SetActualLevelId(0);  // a single level repeats
    }
    UITouchHandler::CanReplay = false;
    if (withTransition)
        StartLevelWithTransition(ActualLevelId());
    else
        StartLevel(ActualLevelId(), StartStage);
}

// The database's level as an owning handle: it shares in the database's ownership, so that
// the level (and what the board's cars and obstacles point at in it) outlives nothing it
// needs.
std::shared_ptr<const Level> GameController::LevelHandle(int levelId) {
    const Level* level = LevelDatabase().GetLevel(levelId);
    if (!level) return nullptr;
    return instance && instance->levelDatabase
               ? std::shared_ptr<const Level>(instance->levelDatabase, level)
               : std::make_shared<const Level>(*level);
}

void GameController::StartLevel(int levelId, bool withLogo) {
    std::shared_ptr<const Level> level = LevelHandle(levelId);
    if (!level) {
        gridlock::Log::error("[GameController]: There is no level " + std::to_string(levelId));
        return;
    }
    if (withLogo)
        LevelController::InitLevelWithLogo(level);
    else
        LevelController::InitLevel(level);
    CameraController::Init(*level);
    GameUI().SetLevelText(CurrentLevelId());
}

void GameController::StartLevelWithTransition(int levelId) {
    if (std::shared_ptr<const Level> level = LevelHandle(levelId))
        LevelController::InitLevelWithTransition(std::move(level));
    GameUI().SetLevelText(CurrentLevelId());
    WinStage = false;
}

void GameController::PreviousLevel() {
    if (ActualLevelId() >= 1) {
        SetActualLevelId(ActualLevelId() - 1);
        SetCurrentLevelId(ActualLevelId());
    }
    StartLevel(ActualLevelId(), StartStage);
}

void GameController::FirstLevel() {
    SetCurrentLevelId(0);
    SetActualLevelId(0);
    StartLevel(0, StartStage);
}

void GameController::PrevLevelDev() {
    LevelController::DestroyLevel();
    PreviousLevel();
}

void GameController::FirstLevelDev() {
    LevelController::DestroyLevel();
    FirstLevel();
}

// ---------------------------------------------------------------------------------------
// [SECTION] winning

void GameController::FinishLevel() {
    DatabaseScript* link = DatabaseScript::instance.get();
    if (!link) {
        gridlock::Log::warning(
            "[GameController]: There is no task-server link in the scene; the level is not "
            "counted for the task programme");
    } else if (link->DaysCompleteTimerTaskingApp <= 0) {
        // The counts come from the preference store, which anything may have written: a level
        // count outside 0..9 starts again from 0, and the day count stops at the largest int.
        int t = Preferences::getInt("task", 0);
        if (t < 0 || t > 9) t = 0;
        if (t == 9) {
            Preferences::setInt("task", 0);
            const int stored = Preferences::getInt("TaskingAppDaysCompleted", 0);
            const int d = stored < std::numeric_limits<int>::max() ? stored + 1 : stored;
            link->SetTask(d);
            link->CallSaveTasksToDBFunction(true);
            Preferences::setInt("TaskingAppDaysCompleted", d);
            link->CreateNewTimer("TaskingAppDaysTimer",
                                 gridlock::Calendar::now() + std::chrono::hours(24));
        } else {
            Preferences::setInt("task", t + 1);
        }
    }
    WinStage = true;
    GameAudioController::VibrateLevelFinish();
}

void GameController::SkipLevel() {
    // A skip granted once the level is won (its last car arrived while the ad played), or once
    // the game scene is gone, has nothing left to skip.
    if (WinStage || !instance) return;
    skipp = true;
    if (instance) instance->startRoutine(LevelObjectsSpawner::HideBounceCars());
    LevelController::FinishLevel();
    FinishLevel();
}

void GameController::ReplayLevel() {
    if (LevelController::isReplaying) return;
    LevelController::ReplayLevel();
}

// ---------------------------------------------------------------------------------------
// [SECTION] skins

void GameController::OnProductSelected(Store::TabType tab, Store::ProductData& product) {
    if (tab == Store::TabType::Cars) {
        if (const auto* skin = product.Template().data<CarProductBehavior>())
            SetCarSkin(product, *skin);
    } else if (tab == Store::TabType::Environment) {
        if (const auto* skin = product.Template().data<EnvironmentProductBehavior>())
            SetEnvironmentSkin(product, *skin);
    }
}

bool GameController::PlacesAgain() {
    // Only a level in play is placed again. On the win screen the cars still listed are a
    // skipped level's, shrinking away: put back, they would outlive their list.
    return !StartStage && !WinStage && !LevelObjectsSpawner::IsMovablesEmpty();
}

void GameController::SetCarSkin(Store::ProductData&, const CarProductBehavior&) {
    LevelPoolHandler::DeleteMovablesPools();
    LevelPoolHandler::InitMovablePools();
    if (PlacesAgain()) LevelObjectsSpawner::SpawnCars(true);
}

void GameController::SetEnvironmentSkin(Store::ProductData&, const EnvironmentProductBehavior&) {
    LevelController::ResetEnvironment();
    LevelPoolHandler::DeleteObstaclePools();
    LevelPoolHandler::InitObstaclePools();
    if (PlacesAgain()) LevelObjectsSpawner::SpawnObstacles(true);
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { GameController::WipeStatics(); });
}  // namespace

}  // namespace Kestrel
