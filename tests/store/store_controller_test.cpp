// The store model on a real save system: default products, buying with coins, selection and
// its event, saved selections and watched ads across a restart. (Buying with rewarded ads,
// which needs the ad orchestrator, is played in the whole game: tests/board/store_flow_test.)

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/pools/pool_manager.h"
#include "framework/save_system/save_system_rig.h"
#include "platform/core/scene_object.h"
#include "store/currencies_controller.h"
#include "store/product_save.h"
#include "store/store_controller.h"
#include "testkit/harness.h"

namespace Kestrel::savetest {
namespace {

using Store::ProductData;
using Store::StoreController;
using Store::TabData;
using Store::TabType;
using Purchase = ProductData::PurchaseType;

struct Selection {
    TabType tab;
    std::string product;
    bool operator==(const Selection&) const = default;
};

ProductData Product(const std::string& id, int tab, Purchase type, int cost) {
    ProductData p;
    p.uniqueId = id;
    p.tabId = tab;
    p.purchaseType = type;
    p.cost = cost;
    p.template_ = gridlock::Template(id, [](gridlock::SceneObject&) {});
    return p;
}

TabData Tab(const std::string& name, TabType type) {
    TabData t;
    t.name = name;
    t.type = type;
    return t;
}

// Cars in two tabs (the second holds the coin and ad products), environments in one.
std::shared_ptr<Store::StoreDatabase> Database() {
    auto db = std::make_shared<Store::StoreDatabase>();
    db->tabs = {Tab("Cars", TabType::Cars), Tab("Worlds", TabType::Environment),
                Tab("More Cars", TabType::Cars)};
    db->products = {Product("car_a", 0, Purchase::InGameCurrency, 0),
                    Product("car_b", 0, Purchase::InGameCurrency, 150),
                    Product("world_a", 1, Purchase::InGameCurrency, 0),
                    Product("world_b", 1, Purchase::RewardedVideo, 3),
                    Product("car_c", 2, Purchase::RewardedVideo, 3),
                    Product("car_d", 2, Purchase::InGameCurrency, 50)};
    db->coinsForAdsAmount = 100;
    return db;
}

class StoreTest : public SaveSystemTest {
  protected:
    void SetUp() override {
        SaveSystemTest::SetUp();
        gridlock::SceneObject::create("Pools")->addComponent<PoolManager>();
        Boot(Database());
    }
    void TearDown() override {
        StoreController::WipeStatics();
        CurrenciesController::WipeStatics();
        PoolManager::instance.reset();
        SaveSystemTest::TearDown();
    }

    // A run of the game: the save loaded, the coins and the store initialised.
    void Boot(std::shared_ptr<Store::StoreDatabase> db) {
        StoreController::WipeStatics();
        CurrenciesController::WipeStatics();
        SaveController::Load(0.f);
        auto* currencies =
            gridlock::SceneObject::create("Currencies")->addComponent<CurrenciesController>();
        currencies->currenciesDatabase = std::make_shared<CurrenciesDatabase>(std::vector<Currency>{
            Currency(Currency::Type::Coins, nullptr,
                     gridlock::Template("Coin", [](gridlock::SceneObject&) {}))});
        currencies->Initialise();
        database = db;
        auto* store = gridlock::SceneObject::create("Store")->addComponent<StoreController>();
        store->database = db;
        StoreController::Init();
        StoreController::OnProductSelected.add([this](TabType tab, ProductData& product) {
            selections.push_back({tab, product.uniqueId});
        });
    }
    void Restart() {
        SaveController::ForceSave();
        NextRun();
        selections.clear();
        Boot(Database());
    }

    ProductData& P(const std::string& id) {
        for (ProductData& p : database->products)
            if (p.uniqueId == id) return p;
        ADD_FAILURE() << "no product " << id;
        return database->products.front();
    }
    std::string Selected(TabType type) {
        ProductData* p = StoreController::GetSelectedProductData(type);
        return p ? p->uniqueId : "(none)";
    }
    static int Coins() { return CurrenciesController::Get(Currency::Type::Coins); }

    gridlock::testkit::Harness h;
    std::shared_ptr<Store::StoreDatabase> database;
    std::vector<Selection> selections;
};

TEST_F(StoreTest, ANewSaveOwnsAndSelectsTheFirstProductOfEachTabType) {
    EXPECT_EQ(Selected(TabType::Cars), "car_a");
    EXPECT_EQ(Selected(TabType::Environment), "world_a");
    for (const char* id : {"car_a", "world_a"})
        EXPECT_TRUE(P(id).IsUnlocked()) << id;
    for (const char* id : {"car_b", "world_b", "car_c", "car_d"})
        EXPECT_FALSE(P(id).IsUnlocked()) << id;
    // The defaults are not written as choices, and Init raises nothing.
    EXPECT_EQ(database->Selected(TabType::Cars), "");
    EXPECT_EQ(database->Selected(TabType::Environment), "");
    EXPECT_TRUE(selections.empty());
    EXPECT_EQ(StoreController::SelectedTabData(), &database->tabs[0]);
    // Both car tabs are grouped, in list order.
    ASSERT_EQ(StoreController::GetProducts(database->tabs[2]).size(), 2u);
    EXPECT_EQ(StoreController::GetProducts(database->tabs[2])[0]->uniqueId, "car_c");
    ASSERT_NE(StoreController::GetSelectedTemplate(TabType::Cars), nullptr);
    EXPECT_EQ(StoreController::GetSelectedTemplate(TabType::Cars)->name(), "car_a");
}

TEST_F(StoreTest, CoinsBuyWhenTheyCoverThePriceAndOnlyThen) {
    CurrenciesController::Set(Currency::Type::Coins, 149);
    EXPECT_FALSE(StoreController::BuyProduct(P("car_b"), true, false));
    EXPECT_EQ(Coins(), 149);
    EXPECT_FALSE(P("car_b").IsUnlocked());
    EXPECT_EQ(Selected(TabType::Cars), "car_a");
    EXPECT_TRUE(selections.empty());

    CurrenciesController::Add(Currency::Type::Coins, 1);  // exactly enough
    EXPECT_TRUE(StoreController::BuyProduct(P("car_b"), true, false));
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(P("car_b").IsUnlocked());
    EXPECT_EQ(Selected(TabType::Cars), "car_b");
    EXPECT_EQ(database->Selected(TabType::Cars), "car_b");
    EXPECT_EQ(selections, (std::vector<Selection>{{TabType::Cars, "car_b"}}));
}

TEST_F(StoreTest, SelectingRaisesTheEventEveryTimeAndNeedsAnUnlockedProduct) {
    EXPECT_FALSE(StoreController::SelectProduct(P("car_d")));  // locked
    EXPECT_TRUE(StoreController::SelectProduct(P("car_a")));   // already selected: raised again
    EXPECT_TRUE(StoreController::SelectProduct(P("car_a")));
    // An unlocked product bought again is selected even without `select`.
    EXPECT_TRUE(StoreController::BuyProduct(P("world_a"), false, false));
    // `free` unlocks without paying; without `select` it does not select.
    EXPECT_TRUE(StoreController::BuyProduct(P("car_d"), false, true));
    EXPECT_TRUE(P("car_d").IsUnlocked());
    EXPECT_EQ(Selected(TabType::Cars), "car_a");
    EXPECT_EQ(selections, (std::vector<Selection>{{TabType::Cars, "car_a"},
                                                  {TabType::Cars, "car_a"},
                                                  {TabType::Environment, "world_a"}}));
}

// The watched count is what a start trusts: enough ads watched unlock the product even when
// the unlock flag was not written, and a cost of 0 is owned from the start.
TEST_F(StoreTest, EnoughWatchedAdsUnlockOnTheNextStart) {
    P("world_b").SetRewardedVideoWatchedAmount(3);
    P("car_c").SetRewardedVideoWatchedAmount(2);
    Restart();
    EXPECT_EQ(P("world_b").RewardedVideoWatchedAmount(), 3);
    EXPECT_TRUE(P("world_b").IsUnlocked());
    EXPECT_EQ(P("car_c").RewardedVideoWatchedAmount(), 2);
    EXPECT_FALSE(P("car_c").IsUnlocked());
    EXPECT_TRUE(P("car_a").IsUnlocked());                  // cost 0
    EXPECT_EQ(Selected(TabType::Environment), "world_a");  // owned, not chosen
}

// Without an ad orchestrator a rewarded purchase asks for nothing and changes nothing.
TEST_F(StoreTest, ARewardedPurchaseWithoutAnAdOrchestratorChangesNothing) {
    EXPECT_FALSE(StoreController::BuyProduct(P("world_b"), true, false));
    EXPECT_EQ(P("world_b").RewardedVideoWatchedAmount(), 0);
    EXPECT_FALSE(P("world_b").IsUnlocked());
    EXPECT_TRUE(log.contains(gridlock::LogLevel::Warning,
                             "[Store Module] There is no ad orchestrator to ask for an ad"));
}

TEST_F(StoreTest, TheSavedSelectionIsFoundInAnyTabOfItsType) {
    ASSERT_TRUE(StoreController::BuyProduct(P("car_d"), true, true));
    Restart();
    EXPECT_EQ(Selected(TabType::Cars), "car_d");  // in the second car tab
    EXPECT_TRUE(P("car_d").IsUnlocked());
    EXPECT_TRUE(selections.empty());
}

TEST_F(StoreTest, ASavedSelectionOfAProductNoLongerSoldFallsBackWithAWarning) {
    CurrenciesController::Set(Currency::Type::Coins, 500);
    ASSERT_TRUE(StoreController::BuyProduct(P("car_b"), true, false));
    SaveController::ForceSave();
    NextRun();
    auto shrunk = Database();
    std::erase_if(shrunk->products, [](const ProductData& p) { return p.uniqueId == "car_b"; });
    Boot(shrunk);
    EXPECT_EQ(Selected(TabType::Cars), "car_a");
    EXPECT_TRUE(log.contains(gridlock::LogLevel::Warning,
                             "[Store Module] The saved Cars product \"car_b\" is not in the "
                             "store; \"car_a\" is selected instead"));
    // Nothing else is lost: the text stays until the player chooses, and so do the coins.
    EXPECT_EQ(database->Selected(TabType::Cars), "car_b");
    EXPECT_EQ(Coins(), 350);
}

TEST_F(StoreTest, TheRandomPicksSkipDummiesAndOwnedProducts) {
    for (const char* id : {"car_b", "world_b", "car_c"})
        P(id).SetIsUnlocked(true);
    P("car_d").isDummy = true;
    EXPECT_EQ(StoreController::GetRandomLockedProduct(), nullptr);
    P("car_d").isDummy = false;
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(StoreController::GetRandomLockedProduct(), &P("car_d"));
    // GetRandomProduct takes the type as a tab index.
    for (int i = 0; i < 10; ++i) {
        ProductData* p = StoreController::GetRandomProduct(TabType::Environment);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->tabId, 1);
    }
}

}  // namespace
}  // namespace Kestrel::savetest
