#pragma once
// The currency registry: one scene component pointing at the authored database, used through
// static operations once the game flow has called Initialise on it (after the save system has
// loaded). Set, Add and Substract change the stored amount, mark the save as required and
// raise the currency's change event synchronously, inside the call.
//
// A kind the database does not list (or any kind before Initialise) has amount 0, no record,
// and changes to it are refused with an error line.

#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "store/currencies_database.h"
#include "store/currency.h"

namespace Kestrel {

class CurrenciesController final : public gridlock::Component {
  public:
    // Set in the scene.
    std::shared_ptr<Kestrel::CurrenciesDatabase> currenciesDatabase;

    // Builds the pools, indexes the kinds (the first entry of a kind wins) and attaches each
    // record's save object "currency:<kind number>". Called once, at game start.
    void Initialise();

    static CurrenciesController* Instance() { return currenciesController.get(); }
    static Kestrel::CurrenciesDatabase* CurrenciesDatabase() { return database.get(); }
    // The database's records, in list order (empty before Initialise).
    static std::vector<Currency>& Currencies();

    static bool HasAmount(Currency::Type type, std::int32_t amount);
    static std::int32_t Get(Currency::Type type);
    // The record of the kind, or null when it is not listed.
    static Currency* GetCurrency(Currency::Type type);

    // The change event reports the difference actually applied: (currency, 0) for Set, the
    // amount for Add and its negation for Substract. Amounts stop at the 32-bit limits instead
    // of wrapping round, and the difference then says how far the amount really moved.
    static void Set(Currency::Type type, std::int32_t amount);
    static void Add(Currency::Type type, std::int32_t amount);
    // Does not check the balance: the amount can go below zero.
    static void Substract(Currency::Type type, std::int32_t amount);

    // Listens to every listed currency; the id unsubscribes from all of them again.
    static int SubscribeGlobalCallback(CurrencyChangeDelegate callback);
    static void UnsubscribeGlobalCallback(int id);

    // Forgets the registry as if the process had just started (test seam).
    static void WipeStatics();

  private:
    static Currency* find(Currency::Type type);
    static Currency* changeable(Currency::Type type);
    // Applies old + change within the 32-bit range and reports the applied difference.
    static void apply(Currency& currency, std::int64_t newAmount);

    static gridlock::Ref<CurrenciesController> currenciesController;
    // Kept so that the records outlive the scene component.
    static std::shared_ptr<Kestrel::CurrenciesDatabase> database;
    static std::map<Currency::Type, std::int32_t> currenciesLink;
    // Global subscription id -> (record index, listener id) for each record it reached.
    static std::unordered_map<int, std::vector<std::pair<std::size_t, int>>> globalCallbacks;
    static int nextGlobalCallbackId;
};

}  // namespace Kestrel
