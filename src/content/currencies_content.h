#pragma once
// The currencies the game is configured with, read from assets/store/currencies.json:
//
//   {"currencies": [{"type": "Coins", "icon": "pictures/coin.png", "model": "Coin",
//                    "displayAlways": false}]}
//
// `type` names a currency kind, `icon` is a picture in the assets folder, `model` names the
// template of the flying coin its pool is built from ("Coin", the reward coin), and
// `displayAlways` is optional.

#include <filesystem>
#include <memory>

#include "game/level/content_error.h"
#include "platform/io/result.h"
#include "store/currencies_database.h"

namespace Kestrel::Content {

inline constexpr const char* kCurrenciesFile = "store/currencies.json";

gridlock::Result<std::shared_ptr<CurrenciesDatabase>> LoadCurrenciesDatabase(
    const std::filesystem::path& assets);

}  // namespace Kestrel::Content
