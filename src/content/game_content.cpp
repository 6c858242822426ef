/*
 * Loads the authored data of the game scene in one pass and returns it as a single bundle, or
 * stops at the first failure and returns its message. The level database comes first, because the
 * skin check, the tutorials and the store's skin lookup work from it. The bundle is put together
 * only at the end, so a caller gets a full set or none.
 */
#include "content/game_content.h"

#include "content/currencies_content.h"
#include "content/settings_column.h"
#include "content/skin_check.h"
#include "content/store_content.h"
#include "content/templates/store_templates.h"
#include "game/level/level_loader.h"
#include "platform/core/log.h"
#include "platform/io/files.h"

namespace Kestrel::Content {

gridlock::Result<GameContent> LoadGameContent(const std::filesystem::path& assets) {
    auto database = std::make_shared<LevelDatabase>();
    if (auto error = LevelLoader::Load(assets, *database))
        return gridlock::Failure{error->message()};
    const StoreTemplates skins(*database);
    // Only the first skin error is reported; another one shows up on the next start.
    if (auto errors = CheckSkinTemplates(*database, skins); !errors.empty())
        return gridlock::Failure{errors.front().message()};
    if (auto warning = LevelLoader::CountWarning(*database))
        gridlock::Log::warning("[Content]: " + *warning);
    auto configurations = std::make_shared<GameConfigurations>();
    if (auto error = GameConfigurations::Load(assets, *configurations))
        return gridlock::Failure{error->message()};
    auto currencies = LoadCurrenciesDatabase(assets);
    if (!currencies) return gridlock::Failure{currencies.error()};
    auto settingsPanel = LoadSettingsPanel(assets);
    if (!settingsPanel) return gridlock::Failure{settingsPanel.error()};
    auto tutorialsText = gridlock::Files::readAll(assets / kTutorialsFile);
    if (!tutorialsText)
        return gridlock::Failure{std::string(kTutorialsFile) + ": " + tutorialsText.error()};
    auto tutorials = TutorialDatabase::Parse(tutorialsText.value(), kTutorialsFile, *database);
    if (!tutorials) return gridlock::Failure{tutorials.error()};
    // The lookup borrows the local skins by reference, so it must not be called once this function
    // has returned.
    auto store =
        LoadStoreDatabase(assets, [&skins](const std::string& name) { return skins.Find(name); });
    if (!store) return gridlock::Failure{store.error()};
    // From here on the levels, tuning and tutorials are shared as const, while the currencies and
    // the store stay writable.
    return GameContent{std::move(database),
                       std::move(configurations),
                       std::move(currencies).value(),
                       std::move(settingsPanel).value(),
                       std::make_shared<const TutorialDatabase>(std::move(tutorials).value()),
                       std::move(store).value()};
}

}  // namespace Kestrel::Content
