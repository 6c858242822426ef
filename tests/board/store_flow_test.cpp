// The store in the running game: the page as a new player first sees it, buying with coins
// and with the coins-for-an-ad button, and skin changes on the start screen, during play and
// on the win screen.

#include <algorithm>
#include <string>

#include "ads/ads_manager.h"
#include "board/movable_controller.h"
#include "board/obstacle_controller.h"
#include "content/skins/car_skin_designs.h"
#include "content/store_page.h"
#include "game/environment_controller.h"
#include "game/game_controller.h"
#include "game/level_controller.h"
#include "game/level_objects_spawner.h"
#include "game_rig.h"
#include "platform/ads/ad_simulation.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/io/json_value.h"
#include "platform/io/settings.h"
#include "platform/render/mesh.h"
#include "platform/ui/rect_node.h"
#include "store/currencies_controller.h"
#include "store/currency_cloud.h"
#include "store/store_controller.h"
#include "store/ui_store_page.h"

namespace Kestrel::boardtest {
namespace {

using Store::ProductData;
using Store::StoreController;
using Store::TabType;

const std::string kLevel =
    LevelText(6, 8, {{"car2", 0, 0, 0}, {"car3", 2, 2, 90}, {"car2", 5, 5, 0}},
              {{"cone", 4, 0, 0}, {"block", 1, 5, 0}, {"gate", 3, 7, 90}});

// Taps the middle of a named interface object (screen-space nodes are laid out in pixels).
void TapObject(GameRig& rig, const std::string& name) {
    gridlock::SceneObject* object = gridlock::Engine::current().findObject(name);
    ASSERT_NE(object, nullptr) << name;
    auto* node = object->getComponent<gridlock::RectNode>();
    ASSERT_NE(node, nullptr) << name;
    rig.harness().tap(node->worldCenter());
}

ProductData& Product(const std::string& id) {
    for (int t = 0; t < StoreController::TabsCount(); ++t)
        for (ProductData* p : StoreController::GetProducts(*StoreController::GetTab(t)))
            if (p->uniqueId == id) return *p;
    ADD_FAILURE() << "no product " << id;
    return *StoreController::GetProducts(*StoreController::GetTab(0)).front();
}

Store::UIStoreItem* CellOf(const std::string& id) {
    for (const auto& cell : StoreController::StoreUI()->storeGrid->StoreItemsList())
        if (cell && cell->Data() && cell->Data()->uniqueId == id) return cell.get();
    return nullptr;
}

// Buys (free) and selects a product, as a tap on its cell does once it is paid for.
void Choose(const std::string& id) {
    ASSERT_TRUE(StoreController::BuyProduct(Product(id), true, true)) << id;
}

TEST(StoreFlow, ANewPlayerSeesTheCarsTabWithTheOwnedSkinSelected) {
    GameRig rig;
    rig.play("wait 3\n");
    TapObject(rig, "Shop Button");
    rig.seconds(1.0);
    const auto state = GameRig::state();
    EXPECT_EQ(state["stage"], "start");
    EXPECT_EQ(state["store"]["open"], true) << state;
    ASSERT_EQ(state["store"]["tabs"].size(), 2u);
    EXPECT_EQ(
        state["store"]["tabs"][0],
        nlohmann::json(
            {{"name", "CARS"}, {"products", 10}, {"unlocked", 1}, {"selected", "car_classic"}}));
    EXPECT_EQ(state["store"]["tabs"][1], nlohmann::json({{"name", "WORLDS"},
                                                         {"products", 4},
                                                         {"unlocked", 1},
                                                         {"selected", "environment_town"}}));

    Store::UIStorePage* page = StoreController::StoreUI();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->storeGrid->StoreItemsList().size(), 10u);
    Store::UIStoreItem* owned = CellOf("car_classic");
    ASSERT_NE(owned, nullptr);
    EXPECT_TRUE(owned->IsSelected());
    EXPECT_FALSE(owned->button->interactable());  // the selected product is not pressed again
    EXPECT_TRUE(owned->selectionOutlineImage->object().activeSelf());
    EXPECT_FALSE(owned->costOutline->activeSelf());
    // Ten products scroll; the live preview turns the selected skin's cars.
    EXPECT_TRUE(page->productsScroll->enabled());
    EXPECT_TRUE(page->scrollbarVertical->activeSelf());
    ASSERT_NE(page->Preview3D(), nullptr);
    ASSERT_NE(page->Preview3D()->Template(), nullptr);
    EXPECT_EQ(page->Preview3D()->Template()->name(), "Car Showcase Classic");
    EXPECT_EQ(page->previewRawImage->texture(), page->Preview3D()->Texture());

    // With no coins a coin product shows its price in red and cannot be pressed; an ad
    // product shows the ads watched and can.
    Store::UIStoreItem* taxi = CellOf("car_taxi");
    ASSERT_NE(taxi, nullptr);
    EXPECT_EQ(taxi->costText->text(), "150");
    EXPECT_EQ(taxi->costText->color(), taxi->notAvailableCostColor);
    EXPECT_FALSE(taxi->button->interactable());
    Store::UIStoreItem* racing = CellOf("car_racing");
    ASSERT_NE(racing, nullptr);
    EXPECT_EQ(racing->costText->text(), "0/3");
    EXPECT_TRUE(racing->button->interactable());
    // Dummies are never offered.
    EXPECT_FALSE(CellOf("car_soon_1")->button->interactable());
    // A drag up the grid scrolls it towards its last row.
    const glm::vec2 from = taxi->getComponent<gridlock::RectNode>()->worldCenter();
    rig.harness().pointerDown(from);
    rig.frames(1);
    for (int i = 1; i <= 6; ++i) {
        rig.harness().pointerDrag(from + glm::vec2(0.f, 40.f * static_cast<float>(i)));
        rig.frames(1);
    }
    rig.harness().pointerUp(from + glm::vec2(0.f, 240.f));
    rig.frames(1);
    EXPECT_GT(page->productsScroll->offset(), 100.f);
    EXPECT_EQ(GameRig::state()["store"]["tabs"][0]["selected"], "car_classic");  // no tap

    // The other tab: four products fit without scrolling, the flat preview replaces the
    // live one.
    TapObject(rig, "Tab 1");
    rig.frames(2);
    EXPECT_EQ(page->storeGrid->StoreItemsList().size(), 4u);
    EXPECT_FALSE(page->productsScroll->enabled());
    EXPECT_FALSE(page->scrollbarVertical->activeSelf());
    EXPECT_EQ(page->Preview3D(), nullptr);
    EXPECT_FALSE(page->previewRawImage->object().activeSelf());
    EXPECT_EQ(page->previewImage->texture(), Product("environment_town").Preview2DSprite());
}

// Every car's model, by its mesh: "Car <length>/<shape>".
std::vector<std::string> CarMeshes() {
    std::vector<std::string> names;
    for (int i = 0; i < LevelObjectsSpawner::MovablesCount(); ++i)
        names.push_back(LevelObjectsSpawner::GetCar(i)->movableRenderer->mesh()->name());
    return names;
}

// Quick simulated ads: the networks fill at once and a rewarded ad runs half a second.
void QuickAds() {
    gridlock::Settings::set("ads.rewardedSeconds", 0.5f);
    gridlock::Settings::set("ads.networks",
                            gridlock::JsonValue::parse(
                                R"({"admob": {"latencySeconds": 0}, "meta": {"latencySeconds": 0},
                "pylon": {"latencySeconds": 0}})")
                                .value());
}

int Coins() {
    return CurrenciesController::Get(Currency::Type::Coins);
}

// No full-screen ad, nor the veil of one awaited, covers the game.
bool NoAdOnScreen() {
    return !gridlock::AdSimulation::fullScreenShowing() &&
           !(AdsManager::instance && AdsManager::instance->ClickBlockerUp());
}

// Coins of the store's coin cloud are in the air.
bool CloudFlying() {
    Pool* pool = CurrencyCloud::Instance()->floatingCloudCases[0].Pool();
    for (const auto& icon : pool->pooledObjects)
        if (icon && icon->activeSelf()) return true;
    return false;
}

TEST(StoreFlow, CoinsForAnAdFlyToTheBalanceAndMakeAProductAffordable) {
    QuickAds();
    GameRig rig;
    rig.play("wait 3\n");
    CurrenciesController::Set(Currency::Type::Coins, 60);
    TapObject(rig, "Shop Button");
    rig.seconds(1.0);
    Store::UIStoreItem* taxi = CellOf("car_taxi");
    ASSERT_NE(taxi, nullptr);
    EXPECT_FALSE(taxi->button->interactable());

    TapObject(rig, Content::kCoinsForAdsButton);
    ASSERT_TRUE(rig.runUntil(CloudFlying, 15.0)) << "the ad was not watched";
    EXPECT_EQ(Coins(), 60);  // credited when the first coin lands
    ASSERT_TRUE(rig.runUntil([] { return Coins() != 60; }, 3.0));
    EXPECT_EQ(Coins(), 160);  // once, not per coin
    rig.seconds(2.0);
    EXPECT_EQ(Coins(), 160);
    EXPECT_EQ(StoreController::StoreUI()->coinsText->text(), "160");
    EXPECT_TRUE(taxi->button->interactable());
    EXPECT_EQ(taxi->costText->color(), taxi->availableCostColor);

    // Two ads watched one after the other, the second while the first one's coins fly: a
    // newer cloud takes an older one's coins back, and both rewards arrive all the same.
    TapObject(rig, Content::kCoinsForAdsButton);
    ASSERT_TRUE(rig.runUntil(CloudFlying, 15.0));
    ASSERT_TRUE(rig.runUntil(NoAdOnScreen, 15.0));
    TapObject(rig, Content::kCoinsForAdsButton);
    ASSERT_TRUE(rig.runUntil([] { return Coins() == 360; }, 15.0)) << GameRig::state()["ads"];
    rig.seconds(3.0);
    EXPECT_EQ(Coins(), 360);
    CurrenciesController::Set(Currency::Type::Coins, 160);

    // A tap on the cell buys and selects the skin.
    rig.harness().tap(taxi->getComponent<gridlock::RectNode>()->worldCenter());
    rig.frames(2);
    EXPECT_EQ(Coins(), 10);
    EXPECT_EQ(GameRig::state()["store"]["tabs"][0]["selected"], "car_taxi");
}

// A skin of three rewarded ads: each watched ad counts, the third unlocks and selects it, and
// an ad that ends after the store was closed still counts.
TEST(StoreFlow, ThreeWatchedAdsUnlockARewardedSkinAndTheThirdSelectsIt) {
    QuickAds();
    GameRig rig({{"a.json", kLevel}});
    rig.startLevel();
    TapObject(rig, "Shop Button");
    rig.seconds(1.0);
    ProductData& racing = Product("car_racing");
    for (int watched = 1; watched <= 2; ++watched) {
        ASSERT_TRUE(rig.runUntil(NoAdOnScreen, 15.0));
        Store::UIStoreItem* cell = CellOf("car_racing");
        ASSERT_NE(cell, nullptr);
        rig.harness().tap(cell->getComponent<gridlock::RectNode>()->worldCenter());
        ASSERT_TRUE(
            rig.runUntil([&] { return racing.RewardedVideoWatchedAmount() == watched; }, 15.0));
        rig.frames(2);
        EXPECT_FALSE(racing.IsUnlocked());
        EXPECT_EQ(CellOf("car_racing")->costText->text(), std::to_string(watched) + "/3");
        EXPECT_TRUE(CellOf("car_racing")->button->interactable());
    }
    // The third ad is asked for, then the store closes before it ends.
    ASSERT_TRUE(rig.runUntil(NoAdOnScreen, 15.0));
    EXPECT_FALSE(StoreController::BuyProduct(racing, true, false));
    StoreController::StoreUI()->CloseButton();
    ASSERT_TRUE(rig.runUntil([&] { return racing.IsUnlocked(); }, 15.0));
    rig.frames(2);
    const auto state = GameRig::state();
    EXPECT_EQ(state["store"]["open"], false);
    EXPECT_EQ(state["store"]["tabs"][0]["selected"], "car_racing");
    const std::string sports = std::to_string(static_cast<int>(Skins::CarShape::SportsCar));
    EXPECT_EQ(CarMeshes()[0], "Car 2/" + sports);  // the board changed skin with it
}

TEST(StoreFlow, AMidLevelCarSkinChangePutsEveryCarBackInTheNewLook) {
    GameRig rig({{"a.json", kLevel}});
    rig.startLevel();
    rig.dragCar(2, {0.f, 200.f});  // drives off
    ASSERT_TRUE(rig.runUntil([] { return LevelObjectsSpawner::MovablesCount() == 2; }));
    rig.dragCar(0, {0.f, -120.f});
    rig.seconds(0.5);

    Choose("car_taxi");
    rig.frames(1);
    const auto state = GameRig::state();
    ASSERT_EQ(state["cars"].size(), 3u) << state;
    EXPECT_EQ(state["cars"][0]["cell"], nlohmann::json::array({0, 0}));
    EXPECT_EQ(state["cars"][1]["cell"], nlohmann::json::array({2, 2}));
    EXPECT_EQ(state["cars"][2]["cell"], nlohmann::json::array({5, 5}));
    const std::string taxi = std::to_string(static_cast<int>(Skins::CarShape::Taxi));
    const std::string van = std::to_string(static_cast<int>(Skins::CarShape::Van));
    EXPECT_EQ(CarMeshes(),
              (std::vector<std::string>{"Car 2/" + taxi, "Car 3/" + van, "Car 2/" + taxi}));
    EXPECT_EQ(state["obstacles"].size(), 3u);
    EXPECT_TRUE(state["inputEnabled"]);
}

TEST(StoreFlow, OnTheStartScreenASkinChangeOnlyRebuildsThePools) {
    GameRig rig({{"a.json", kLevel}});
    rig.play("wait 3\n");
    Choose("car_police");
    Choose("environment_desert");
    rig.frames(1);
    const auto state = GameRig::state();
    EXPECT_EQ(state["stage"], "start");
    EXPECT_TRUE(state["cars"].empty()) << state;
    EXPECT_TRUE(state["obstacles"].empty()) << state;
    // The first tap brings the level in the new looks.
    rig.harness().tap({360.f, 640.f});
    rig.seconds(2.0);
    const std::string police = std::to_string(static_cast<int>(Skins::CarShape::Sedan));
    ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 3);
    EXPECT_EQ(CarMeshes()[0], "Car 2/" + police);
    ASSERT_EQ(LevelObjectsSpawner::obstacles.size(), 3u);
    EXPECT_EQ(
        LevelObjectsSpawner::obstacles[0]->object().transform().child(0)->child(0)->object().name(),
        "Potted Cactus");
}

// Where the environment's parts are, and its material's values.
struct Placement {
    std::vector<glm::vec3> parts;
    glm::vec4 tiling;
    float blend;
    int reward;
};
Placement PlacementOf(const EnvironmentController& e) {
    Placement p;
    for (const auto& part :
         {e.leftBorder, e.topBorder, e.rightBorder, e.bottomBorder, e.bottomParking,
          e.middleParking, e.topParking, e.topEnvironment, e.rightEnvironment, e.bottomEnvironment,
          e.topRoad, e.rightRoad, e.bottomRoad}) {
        p.parts.push_back(part->transform().position());
        p.parts.push_back(part->transform().localScale());
    }
    p.tiling = e.parkingPatternMaterial->getVector("_Tiling");
    p.blend = e.parkingPatternMaterial->getFloat("_BlendCoef");
    p.reward = e.winAmountOfCoins;
    return p;
}

void ExpectSamePlacement(const Placement& a, const Placement& b) {
    ASSERT_EQ(a.parts.size(), b.parts.size());
    for (std::size_t i = 0; i < a.parts.size(); ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(a.parts[i][k], b.parts[i][k], 1e-4f) << "part value " << i;
    EXPECT_EQ(a.tiling, b.tiling);
    EXPECT_FLOAT_EQ(a.blend, b.blend);
    EXPECT_EQ(a.reward, b.reward);
}

TEST(StoreFlow, AnEnvironmentChangeOnTheStartScreenTakesOverTheOldOnesState) {
    GameRig rig({{"a.json", kLevel}});
    rig.play("wait 3\n");
    EnvironmentController* old = LevelController::Environment();
    ASSERT_NE(old, nullptr);
    const Placement before = PlacementOf(*old);
    Choose("environment_winter");
    EnvironmentController* now = LevelController::Environment();
    ASSERT_NE(now, old);
    ExpectSamePlacement(PlacementOf(*now), before);
    EXPECT_FLOAT_EQ(PlacementOf(*now).blend, 1.f);  // the start look
    EXPECT_EQ(now->EnvironmentStartPanel(), old->EnvironmentStartPanel());
    rig.frames(2);
    EXPECT_EQ(gridlock::Engine::current().findObject("Environment Town"), nullptr);
    EXPECT_NE(gridlock::Engine::current().findObject("Environment Winter"), nullptr);
}

TEST(StoreFlow, AnEnvironmentChangeOnTheWinScreenKeepsTheRewardAndTheWinLook) {
    GameRig rig({{"a.json", kLevel}, {"b.json", kLevel}});
    rig.play("wait 3\ntap 360 640\nwait 2\nsolve\nwait 1\n");
    ASSERT_TRUE(GameController::WinStage);
    rig.seconds(1.0);
    const Placement before = PlacementOf(*LevelController::Environment());
    EXPECT_GT(before.reward, 0);
    Choose("environment_desert");
    ExpectSamePlacement(PlacementOf(*LevelController::Environment()), before);
    // The shower goes on being counted by the new scenery, and the player continues.
    ASSERT_TRUE(rig.runUntil([] { return GameRig::state()["winButtonsShown"] == true; }))
        << GameRig::state();
    rig.harness().tap({360.f, 640.f});
    rig.seconds(2.0);
    const auto state = GameRig::state();
    EXPECT_EQ(state["stage"], "play");
    EXPECT_EQ(state["coins"], before.reward);
    EXPECT_EQ(state["obstacles"].size(), 3u);
}

TEST(StoreFlow, AMidLevelEnvironmentChangePlacesTheObstaclesAgain) {
    GameRig rig({{"a.json", kLevel}});
    rig.startLevel();
    Choose("environment_winter");
    rig.frames(1);
    const auto state = GameRig::state();
    ASSERT_EQ(state["obstacles"].size(), 3u) << state;
    EXPECT_EQ(state["obstacles"][0]["cell"], nlohmann::json::array({4, 0}));
    EXPECT_EQ(
        LevelObjectsSpawner::obstacles[0]->object().transform().child(0)->child(0)->object().name(),
        "Snowman");
    EXPECT_FLOAT_EQ(PlacementOf(*LevelController::Environment()).blend, 0.f);  // play look
    EXPECT_EQ(state["cars"].size(), 3u);
}

// Skipping shrinks the cars away on the win screen; a skin picked meanwhile must not put
// them back, or they would stay on the board, outside its list, into the next level.
TEST(StoreFlow, ASkinPickedWhileASkippedLevelsCarsShrinkLeavesNoCarBehind) {
    GameRig rig({{"a.json", kLevel}, {"b.json", kLevel}});
    rig.startLevel();
    GameController::SkipLevel();
    rig.frames(3);
    Choose("car_police");
    Choose("environment_winter");
    ASSERT_TRUE(rig.runUntil([] { return GameRig::state()["winButtonsShown"] == true; }))
        << GameRig::state();
    rig.harness().tap({360.f, 640.f});
    rig.seconds(2.0);
    EXPECT_EQ(GameRig::state()["stage"], "play");
    std::vector<MovableController*> active;
    gridlock::Engine::current().findComponents(active);
    EXPECT_EQ(active.size(), 3u);  // the new level's cars, no more
    EXPECT_EQ(LevelObjectsSpawner::MovablesCount(), 3);
}

// A car kind the level database adds (a four-cell truck at shop index 2) is built by every car
// skin, in the skin's look for the nearest length it lists.
TEST(StoreFlow, EveryCarSkinBuildsAKindTheDatabaseAdds) {
    const std::string kinds =
        R"("movableObjects": [{"name": "car2", "shopIndex": 0, "size": [1, 2]},
                                        {"name": "car3", "shopIndex": 1, "size": [1, 3]},
                                        {"name": "truck", "shopIndex": 2, "size": [1, 4]}],
      "obstacles": [{"name": "cone", "shopIndex": 0, "size": [1, 1]}])";
    GameRig rig({{"a.json", LevelText(6, 8, {{"truck", 0, 0, 0}, {"car2", 3, 3, 0}})}},
                {gridlock::Screen::kDefaultWidth, gridlock::Screen::kDefaultHeight}, {}, kinds);
    rig.startLevel();
    ASSERT_EQ(LevelObjectsSpawner::MovablesCount(), 2) << GameRig::state();
    for (const Skins::CarSkinDesign& skin : Skins::CarSkinDesigns()) {
        SCOPED_TRACE(skin.id);
        Choose("car_" + skin.id);
        const std::vector<std::string> meshes = CarMeshes();
        ASSERT_EQ(meshes.size(), 2u);
        std::vector<std::string> looks;  // the copies of a pool take the skin's shapes in turn
        for (Skins::CarShape shape : skin.ShapesFor(4))
            looks.push_back("Car 4/" + std::to_string(static_cast<int>(shape)));
        EXPECT_NE(std::find(looks.begin(), looks.end(), meshes[0]), looks.end()) << meshes[0];
        EXPECT_EQ(GameRig::state()["cars"][0]["cell"], nlohmann::json::array({0, 0}));
    }
}

}  // namespace
}  // namespace Kestrel::boardtest
