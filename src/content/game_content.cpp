#include "content/game_content.h"

#include "content/currencies_content.h"
#include "content/store_content.h"
#include "content/templates/store_templates.h"
#include "game/level/level_loader.h"

namespace Kestrel::Content {

gridlock::Result<GameContent> LoadGameContent(const std::filesystem::path& assets) {
    auto database = std::make_shared<LevelDatabase>();
    if (auto error = LevelLoader::Load(assets, *database))
        return gridlock::Failure{error->message()};
    auto configurations = std::make_shared<GameConfigurations>();
    if (auto error = GameConfigurations::Load(assets, *configurations))
        return gridlock::Failure{error->message()};
    auto currencies = LoadCurrenciesDatabase(assets);
    if (!currencies) return gridlock::Failure{currencies.error()};
    auto store = LoadStoreDatabase(assets, &StoreTemplate);
    if (!store) return gridlock::Failure{store.error()};
    return GameContent{std::move(database), std::move(configurations),
                       std::move(currencies).value(), std::move(store).value()};
}

}  // namespace Kestrel::Content
