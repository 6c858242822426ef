#pragma once
// The currencies the game is configured with: coins, with the coin picture and the flying
// reward coin whose pool the coin shower takes from.

#include <memory>

#include "store/currencies_database.h"

namespace Kestrel::Content {

std::shared_ptr<CurrenciesDatabase> DefaultCurrenciesDatabase();

}  // namespace Kestrel::Content
