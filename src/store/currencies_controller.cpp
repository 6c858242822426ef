/*
 * Keeps a table from currency kind to list position over the authored database, and sends reads
 * and changes through it. Initialise has to run first, since it shares the database, fills the
 * table and attaches the save objects. Set, Add and Substract then pass through changeable, which
 * refuses kinds that are unlisted or have no save object, before the amount is written, the save
 * is marked and the change event is raised. Reads use find and fall back to 0 or null.
 */
#include "store/currencies_controller.h"

#include <algorithm>
#include <limits>
#include <string>

#include "framework/save/save_controller.h"
#include "platform/core/engine_lifetime.h"
#include "platform/core/log.h"
#include "store/currency_save.h"

namespace Kestrel {

gridlock::Ref<CurrenciesController> CurrenciesController::currenciesController;
std::shared_ptr<CurrenciesDatabase> CurrenciesController::database;
// Holds positions in the database's list, not pointers, so reordering or removing entries after
// Initialise would make it name the wrong records.
std::map<Currency::Type, std::int32_t> CurrenciesController::currenciesLink;
std::unordered_map<int, std::vector<std::pair<std::size_t, int>>>
    CurrenciesController::globalCallbacks;
int CurrenciesController::nextGlobalCallbackId = 1;

namespace {
// Handed out by reference while there is no database, so callers can loop without a null check.
std::vector<Currency> g_noCurrencies;

// The kind's number is part of the save key (Coins gives "currency:0"), so renumbering an
// enumerator would cut it off from its stored amount.
std::string saveName(Currency::Type type) {
    return "currency:" + std::to_string(static_cast<std::int32_t>(type));
}
}  // namespace

void CurrenciesController::Initialise() {
    currenciesController = this;
    if (!currenciesDatabase) {
        gridlock::Log::error("[Currency Syste]: Currencies database is not set!");
        return;
    }
    currenciesDatabase->Initialise();

    database = currenciesDatabase;
    // A repeated call must start from an empty table, or each kind would be reported as a
    // duplicate.
    currenciesLink.clear();
    std::vector<Currency>& list = database->Currencies();
    for (std::size_t i = 0; i < list.size(); ++i) {
        Currency& currency = list[i];
        if (currenciesLink.count(currency.currencyType) > 0) {
            gridlock::Log::error("[Currency Syste]: Currency with type " +
                                 Currency::TypeName(currency.currencyType) +
                                 " added to database twice!");
        } else {
            currenciesLink[currency.currencyType] = static_cast<std::int32_t>(i);
        }
        // A second entry of a kind shares the first one's save object.
        currency.SetSave(
            SaveController::GetSaveObject<Currency::Save>(saveName(currency.currencyType)));
    }
}

std::vector<Currency>& CurrenciesController::Currencies() {
    return database ? database->Currencies() : g_noCurrencies;
}

// The pointer leads into the list's own storage, so growing the list would leave it dangling.
Currency* CurrenciesController::find(Currency::Type type) {
    auto it = currenciesLink.find(type);
    if (it == currenciesLink.end() || !database) return nullptr;
    return &database->Currencies()[static_cast<std::size_t>(it->second)];
}

Currency* CurrenciesController::changeable(Currency::Type type) {
    Currency* currency = find(type);
    if (!currency) {
        gridlock::Log::error("[Currency Syste]: Currency with type " + Currency::TypeName(type) +
                             " is not in the database!");
        return nullptr;
    }
    // Without its save object a change would be reported and then lost.
    if (!currency->GetSave()) {
        gridlock::Log::error("[Currency Syste]: Currency with type " + Currency::TypeName(type) +
                             " has no save object!");
        return nullptr;
    }
    return currency;
}

// An unlisted kind counts as 0, so asking it for 0 or less gives true.
bool CurrenciesController::HasAmount(Currency::Type type, std::int32_t amount) {
    return Get(type) >= amount;
}

std::int32_t CurrenciesController::Get(Currency::Type type) {
    Currency* currency = find(type);
    return currency ? currency->Amount() : 0;
}

Currency* CurrenciesController::GetCurrency(Currency::Type type) {
    return find(type);
}

// Callers add in 64 bits, so the sum cannot overflow before it is clamped. With 2147483600 held
// and 100 added, the amount stops at 2147483647 and listeners are told 47.
void CurrenciesController::apply(Currency& currency, std::int64_t newAmount) {
    using Limits = std::numeric_limits<std::int32_t>;
    const std::int32_t old = currency.Amount();
    const auto clamped = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(newAmount, Limits::min(), Limits::max()));
    currency.SetAmount(clamped);
    // The amount is stored and the save marked before the event, so a listener that reads the
    // balance sees the new one.
    SaveController::MarkAsSaveIsRequired();
    const std::int64_t moved = std::int64_t{clamped} - old;
    // The move can itself exceed the range by one: subtracting -2147483648 from -1 ends at
    // 2147483647, a move of 2147483648.
    currency.InvokeChangeEvent(
        static_cast<std::int32_t>(std::clamp<std::int64_t>(moved, Limits::min(), Limits::max())));
}

void CurrenciesController::Set(Currency::Type type, std::int32_t amount) {
    Currency* currency = changeable(type);
    if (!currency) return;
    currency->SetAmount(amount);
    SaveController::MarkAsSaveIsRequired();
    currency->InvokeChangeEvent(0);
}

void CurrenciesController::Add(Currency::Type type, std::int32_t amount) {
    if (Currency* currency = changeable(type))
        apply(*currency, std::int64_t{currency->Amount()} + amount);
}

void CurrenciesController::Substract(Currency::Type type, std::int32_t amount) {
    if (Currency* currency = changeable(type))
        apply(*currency, std::int64_t{currency->Amount()} - amount);
}

// Each record gets its own copy of the callback and its own listener id, and the stored pairs lead
// from the one returned id back to them. Without a database it reaches no record but still returns
// an id.
int CurrenciesController::SubscribeGlobalCallback(CurrencyChangeDelegate callback) {
    const int id = nextGlobalCallbackId++;
    std::vector<std::pair<std::size_t, int>>& reached = globalCallbacks[id];
    std::vector<Currency>& list = Currencies();
    for (std::size_t i = 0; i < list.size(); ++i)
        reached.emplace_back(i, list[i].AddOnCurrencyChanged(callback));
    return id;
}

void CurrenciesController::UnsubscribeGlobalCallback(int id) {
    auto it = globalCallbacks.find(id);
    // An unknown or already cancelled id is ignored.
    if (it == globalCallbacks.end()) return;
    std::vector<Currency>& list = Currencies();
    for (const auto& [index, listenerId] : it->second)
        if (index < list.size()) list[index].RemoveOnCurrencyChanged(listenerId);
    globalCallbacks.erase(it);
}

// The id counter runs on, so an id kept from before the wipe does not cancel a newer subscription.
void CurrenciesController::WipeStatics() {
    currenciesController.reset();
    database.reset();
    currenciesLink.clear();
    globalCallbacks.clear();
}

namespace {
// The class-wide state goes with the engine that held it.
const gridlock::EngineLifetime::Wipe wipeWithTheEngine([] { CurrenciesController::WipeStatics(); });
}  // namespace

}  // namespace Kestrel
