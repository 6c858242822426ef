/*
 * Gives one currency its amount, its pool and its change event. The amount is read from and
 * written to the attached save object, with no copy kept here, so SetSave has to come before a
 * change can stick. Changing the amount and telling the listeners are separate calls, which the
 * caller must pair.
 */
#include "store/currency.h"

#include <utility>

#include "framework/pools/pool.h"
#include "framework/pools/pool_settings.h"
#include "store/currencies_helper.h"
#include "store/currency_save.h"

namespace Kestrel {

std::string Currency::TypeName(Type type) {
    switch (type) {
        case Type::Coins:
            return "Coins";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}

Currency::Currency(Type type, std::shared_ptr<gridlock::Texture> icon_, gridlock::Template model_,
                   bool displayAlways_)
    : currencyType(type),
      icon(std::move(icon_)),
      model(std::move(model_)),
      displayAlways(displayAlways_) {}

std::int32_t Currency::Amount() const {
    return save ? save->Amount() : 0;
}

// With no save object the value is dropped silently.
void Currency::SetAmount(std::int32_t value) {
    if (save) save->SetAmount(value);
}

std::string Currency::AmountFormatted() const {
    return CurrenciesHelper::Format(Amount());
}

// Calling this again replaces the pool and gives up this record's share of the old one.
void Currency::Initialise() {
    pool = std::make_shared<Kestrel::Pool>(PoolSettings(TypeName(currencyType), model, 1, true));
    pool->Initialize();
}

int Currency::AddOnCurrencyChanged(CurrencyChangeDelegate listener) {
    return OnCurrencyChanged.add(std::move(listener));
}

void Currency::RemoveOnCurrencyChanged(int id) {
    OnCurrencyChanged.remove(id);
}

// Listeners receive this very record, so they can read the new amount from it.
void Currency::InvokeChangeEvent(std::int32_t difference) {
    if (OnCurrencyChanged.size() > 0) OnCurrencyChanged.invoke(*this, difference);
}

}  // namespace Kestrel
