/*
 * Has the stored records build their pools in place, not on copies.
 */
#include "store/currencies_database.h"

namespace Kestrel {

void CurrenciesDatabase::Initialise() {
    for (Currency& currency : currencies)
        currency.Initialise();
}

}  // namespace Kestrel
