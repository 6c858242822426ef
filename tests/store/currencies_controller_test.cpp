// The currency registry on a real save system: amounts, change events, the save object of
// each kind and the flying-coin pool.

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <utility>
#include <vector>

#include "framework/pools/pool.h"
#include "framework/pools/pool_manager.h"
#include "framework/save_system/save_system_rig.h"
#include "platform/core/scene_object.h"
#include "platform/core/template.h"
#include "store/currencies_controller.h"
#include "store/currency_save.h"
#include "testkit/harness.h"

namespace Kestrel::savetest {
namespace {

using gridlock::LogLevel;
using Type = Currency::Type;

gridlock::Template coinTemplate() {
    return gridlock::Template("Coin", [](gridlock::SceneObject&) {});
}

struct Change {
    Currency* currency;
    std::int32_t difference;
    bool operator==(const Change&) const = default;
};

class CurrenciesTest : public SaveSystemTest {
  protected:
    void SetUp() override {
        SaveSystemTest::SetUp();
        gridlock::SceneObject::create("Pools")->addComponent<PoolManager>();
        SaveController::Load(0.f);
    }
    void TearDown() override {
        CurrenciesController::WipeStatics();
        PoolManager::instance.reset();
        SaveSystemTest::TearDown();
    }

    // The scene's component over a database of these records, initialised.
    void Start(std::vector<Currency> records) {
        controller =
            gridlock::SceneObject::create("Currencies")->addComponent<CurrenciesController>();
        controller->currenciesDatabase = std::make_shared<CurrenciesDatabase>(std::move(records));
        controller->Initialise();
    }
    void StartWithCoins() { Start({Currency(Type::Coins, nullptr, coinTemplate())}); }
    Currency& Coins() { return *CurrenciesController::GetCurrency(Type::Coins); }

    gridlock::testkit::Harness h;
    CurrenciesController* controller = nullptr;
};

TEST_F(CurrenciesTest, AFirstRunStartsAtZeroWithAOneCoinPool) {
    StartWithCoins();
    EXPECT_EQ(CurrenciesController::Get(Type::Coins), 0);
    EXPECT_EQ(Coins().AmountFormatted(), "0");
    Pool* pool = Coins().Pool();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Name(), "Coins");
    EXPECT_EQ(pool->pooledObjects.size(), 1u);
    EXPECT_TRUE(pool->AutoSizeIncrement());
    EXPECT_FALSE(PoolManager::PoolExists("Coins"));  // reached only through the currency
}

// Each change reaches the listeners inside the call with the signed difference; Set says 0.
TEST_F(CurrenciesTest, ChangesRaiseTheEventWithTheirDifference) {
    StartWithCoins();
    std::vector<Change> seen;
    Coins().AddOnCurrencyChanged([&](Currency& c, std::int32_t d) { seen.push_back({&c, d}); });

    CurrenciesController::Add(Type::Coins, 25);
    CurrenciesController::Substract(Type::Coins, 10);
    EXPECT_EQ(CurrenciesController::Get(Type::Coins), 15);
    CurrenciesController::Set(Type::Coins, 100);
    CurrenciesController::Substract(Type::Coins, 130);  // no balance check
    EXPECT_EQ(CurrenciesController::Get(Type::Coins), -30);
    EXPECT_EQ(seen, (std::vector<Change>{
                        {&Coins(), 25}, {&Coins(), -10}, {&Coins(), 0}, {&Coins(), -130}}));

    Coins().SetAmount(7);  // the plain property: no event
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_TRUE(CurrenciesController::HasAmount(Type::Coins, 7));
    EXPECT_FALSE(CurrenciesController::HasAmount(Type::Coins, 8));
}

// Amounts stop at the 32-bit limits instead of wrapping, and the event says how far they moved.
TEST_F(CurrenciesTest, AmountsStopAtTheLimits) {
    StartWithCoins();
    std::vector<std::int32_t> seen;
    Coins().AddOnCurrencyChanged([&](Currency&, std::int32_t d) { seen.push_back(d); });
    CurrenciesController::Set(Type::Coins, INT_MAX - 5);
    CurrenciesController::Add(Type::Coins, 10);
    EXPECT_EQ(CurrenciesController::Get(Type::Coins), INT_MAX);
    CurrenciesController::Set(Type::Coins, 0);
    CurrenciesController::Substract(Type::Coins, INT_MIN);
    EXPECT_EQ(CurrenciesController::Get(Type::Coins), INT_MAX);
    EXPECT_EQ(seen, (std::vector<std::int32_t>{0, 5, 0, INT_MAX}));
}

// Coins live under "currency:0" as {"amount":N} and come back on the next run.
TEST_F(CurrenciesTest, TheBalanceIsSavedUnderItsKindNumber) {
    StartWithCoins();
    CurrenciesController::Add(Type::Coins, 40);
    SaveController::Save();  // writes only because the change marked the save
    EXPECT_EQ(storedJson(savedData(), saveNameHash("currency:0")), R"({"amount":40})");

    NextRun();
    CurrenciesController::WipeStatics();
    SaveController::Load(0.f);
    StartWithCoins();
    EXPECT_EQ(CurrenciesController::Get(Type::Coins), 40);
    EXPECT_EQ(Coins().AmountFormatted(), "40");
}

// A kind listed twice: an error per extra entry, the first record is the one reached, and
// both share one save object.
TEST_F(CurrenciesTest, AKindListedTwiceKeepsTheFirstEntry) {
    Start({Currency(Type::Coins, nullptr, coinTemplate()),
           Currency(Type::Coins, nullptr, coinTemplate(), true)});
    EXPECT_EQ(log.count("[Currency Syste]: Currency with type Coins added to database twice!"), 1);
    std::vector<Currency>& all = CurrenciesController::Currencies();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(CurrenciesController::GetCurrency(Type::Coins), &all[0]);
    EXPECT_EQ(all[0].GetSave(), all[1].GetSave());
    CurrenciesController::Add(Type::Coins, 3);
    EXPECT_EQ(all[1].Amount(), 3);
}

// One global subscription reaches every record and is removed from all of them again.
TEST_F(CurrenciesTest, GlobalCallbacksReachEveryCurrency) {
    Start({Currency(Type::Coins, nullptr, coinTemplate()),
           Currency(Type::Coins, nullptr, coinTemplate())});
    std::vector<Currency*> reached;
    int id = CurrenciesController::SubscribeGlobalCallback(
        [&](Currency& c, std::int32_t) { reached.push_back(&c); });
    std::vector<Currency>& all = CurrenciesController::Currencies();
    all[1].InvokeChangeEvent(1);
    CurrenciesController::Add(Type::Coins, 1);
    EXPECT_EQ(reached, (std::vector<Currency*>{&all[1], &all[0]}));

    CurrenciesController::UnsubscribeGlobalCallback(id);
    CurrenciesController::Add(Type::Coins, 1);
    all[1].InvokeChangeEvent(1);
    EXPECT_EQ(reached.size(), 2u);
}

// A kind the database does not list, or any kind before Initialise: nothing to read, and a
// change is refused with an error instead of being reported.
TEST_F(CurrenciesTest, UnlistedKindsReadZeroAndRefuseChanges) {
    EXPECT_EQ(CurrenciesController::Get(Type::Coins), 0);
    CurrenciesController::Add(Type::Coins, 5);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "[Currency Syste]: Currency with type Coins is not in the database!"));

    StartWithCoins();
    const auto unlisted = static_cast<Type>(7);
    EXPECT_EQ(CurrenciesController::GetCurrency(unlisted), nullptr);
    EXPECT_FALSE(CurrenciesController::HasAmount(unlisted, 1));
    CurrenciesController::Set(unlisted, 5);
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "[Currency Syste]: Currency with type 7 is not in the database!"));
    EXPECT_EQ(CurrenciesController::Get(Type::Coins), 0);
}

}  // namespace
}  // namespace Kestrel::savetest
