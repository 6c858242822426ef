#include "content/currencies_content.h"

#include "content/templates/coin_template.h"
#include "platform/core/asset_folder.h"
#include "platform/render/texture.h"

namespace Kestrel::Content {

std::shared_ptr<CurrenciesDatabase> DefaultCurrenciesDatabase() {
    std::vector<Currency> currencies;
    currencies.emplace_back(
        Currency::Type::Coins,
        gridlock::Texture::load(gridlock::AssetFolder::path("pictures/coin.png")), CoinTemplate());
    return std::make_shared<CurrenciesDatabase>(std::move(currencies));
}

}  // namespace Kestrel::Content
