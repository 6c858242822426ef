#pragma once
// One currency kind the game is configured with: its picture, the template of one flying
// coin and the pool built from it, its persistent amount and its change event. Records are
// authored in the currencies database; CurrenciesController attaches their save objects and
// is the one place that changes amounts and raises the event.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/template.h"
#include "platform/render/texture.h"
#include "platform/ui/signal.h"

namespace Kestrel {

class Pool;
class Currency;

// difference: the signed change of the amount (0 for a plain set).
using CurrencyChangeDelegate = std::function<void(Currency& currency, std::int32_t difference)>;

class Currency {
  public:
    enum class Type : std::int32_t {
        Coins = 0,
    };
    class Save;

    // The enumerator's name ("Coins"); a value without a name is written as its number.
    static std::string TypeName(Type type);

    Currency() = default;
    Currency(Type type, std::shared_ptr<gridlock::Texture> icon, gridlock::Template model,
             bool displayAlways = false);

    Type CurrencyType() const { return currencyType; }
    const std::shared_ptr<gridlock::Texture>& Icon() const { return icon; }
    const gridlock::Template& Model() const { return model; }
    bool DisplayAlways() const { return displayAlways; }
    // The flying-coin pool; null until Initialise. It is not in the pool manager's registry.
    Kestrel::Pool* Pool() const { return pool.get(); }
    Save* GetSave() const { return save; }

    // The stored amount; 0 while no save object is attached. Writing it neither raises the
    // event nor marks the save as required.
    std::int32_t Amount() const;
    void SetAmount(std::int32_t value);
    std::string AmountFormatted() const;

    // Builds the pool: named after the kind, one member of `model`, growing, no container.
    void Initialise();
    void SetSave(Save* value) { save = value; }

    // Listeners run in the order they were added; the id removes one again.
    int AddOnCurrencyChanged(CurrencyChangeDelegate listener);
    void RemoveOnCurrencyChanged(int id);
    void InvokeChangeEvent(std::int32_t difference);

    // Authored.
    Type currencyType = Type::Coins;
    std::shared_ptr<gridlock::Texture> icon;
    gridlock::Template model;
    bool displayAlways = false;

  private:
    std::shared_ptr<Kestrel::Pool> pool;
    // Owned by the save system, alive for the whole run.
    Save* save = nullptr;
    gridlock::Signal<Currency&, std::int32_t> OnCurrencyChanged;
};

}  // namespace Kestrel
