#pragma once
// The currencies the game is configured with: coins, with the coin picture and the flying
// reward coin whose pool the coin shower takes from.

#include <memory>

#include "store/currencies_database.h"

namespace Kestrel::Content {

// Coin members made ready before the first win screen, so that a shower and a triple
// reward take coins from the pool without creating any.
inline constexpr int kCoinPoolSize = 80;

std::shared_ptr<CurrenciesDatabase> DefaultCurrenciesDatabase();

// Tops every currency's coin pool up to kCoinPoolSize; call it after the registry has been
// initialised (the pools start with one member and grow as needed).
void FillCoinPools();

}  // namespace Kestrel::Content
