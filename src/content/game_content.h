#pragma once
// The authored data the game scene runs on: the level database with its levels, the
// tuning, the currencies, the settings column, the tutorials and the store. Read once at start; a
// file that is missing or wrong stops the start with the file, the field and the reason.

#include <filesystem>
#include <memory>

#include "board/tutorial_info.h"
#include "framework/settings_panel/settings_panel_asset.h"
#include "game/level/game_configurations.h"
#include "game/level/level.h"
#include "platform/io/result.h"
#include "store/currencies_database.h"
#include "store/store_database.h"

namespace Kestrel::Content {

struct GameContent {
    std::shared_ptr<const LevelDatabase> levelDatabase;
    std::shared_ptr<const GameConfigurations> gameConfigurations;
    std::shared_ptr<CurrenciesDatabase> currenciesDatabase;
    SettingsPanelAsset settingsPanel;
    std::shared_ptr<const TutorialDatabase> tutorials;
    std::shared_ptr<Store::StoreDatabase> storeDatabase;
};

inline constexpr const char* kTutorialsFile = "tutorials/tutorials.json";

gridlock::Result<GameContent> LoadGameContent(const std::filesystem::path& assets);

}  // namespace Kestrel::Content
