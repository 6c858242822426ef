#pragma once
// The authored list of currency kinds. The records live here for the whole run; the
// registry works on this very list.

#include <vector>

#include "store/currency.h"

namespace Kestrel {

class CurrenciesDatabase {
  public:
    CurrenciesDatabase() = default;
    explicit CurrenciesDatabase(std::vector<Currency> list) : currencies(std::move(list)) {}

    const std::vector<Currency>& Currencies() const { return currencies; }
    std::vector<Currency>& Currencies() { return currencies; }

    // Builds every currency's pool, in list order.
    void Initialise();

    std::vector<Currency> currencies;
};

}  // namespace Kestrel
