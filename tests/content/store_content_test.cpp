// The store database read from the assets folder: the shipped one, whole-file faults that
// stop the start, and product faults that leave only that product out.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "content/store_content.h"
#include "content/templates/store_templates.h"
#include "game/level/level_loader.h"
#include "game/level/skin_templates.h"
#include "platform/core/asset_folder.h"
#include "platform/core/log.h"

namespace Kestrel::Content {
namespace {

namespace fs = std::filesystem;
using Store::ProductData;

// The shipped store's templates, built for the shipped level database's kinds.
class ShippedTemplates {
  public:
    // The levels have to be loaded first, because the templates are built from the loaded
    // database. Load returns an optional error, so having no value means success. The check is an
    // EXPECT because a constructor cannot use ASSERT, which returns from the function.
    ShippedTemplates() {
        EXPECT_FALSE(LevelLoader::Load(gridlock::AssetFolder::root(), levels).has_value());
        templates = std::make_unique<StoreTemplates>(levels);
    }
    // The returned lookup keeps a pointer to this object and searches its templates on every call.
    // The object therefore has to outlive each use of the lookup, which is why the tests hold it
    // in a local variable for their whole length.
    TemplateLookup Lookup() const {
        return [this](const std::string& name) { return templates->Find(name); };
    }
    LevelDatabase levels;
    std::unique_ptr<StoreTemplates> templates;
};

// Walks the real store and counts what it finds. Each product goes either to the dummies or to two
// tallies: one by tab (cars or environments) and one by purchase type (rewarded or coins). So cars
// + environments equals rewarded + coins when the loop ends.
TEST(StoreContent, TheShippedStoreSellsEveryTemplateItNames) {
    const ShippedTemplates shipped;
    auto loaded = LoadStoreDatabase(gridlock::AssetFolder::root(), shipped.Lookup());
    ASSERT_TRUE(loaded) << loaded.error();
    const Store::StoreDatabase& db = *loaded.value();
    // A fatal check, since the lines below index both tabs. The order of the tabs matters too: the
    // loop takes tabId 0 for the cars tab.
    ASSERT_EQ(db.tabs.size(), 2u);
    EXPECT_EQ(db.tabs[0].type, Store::TabType::Cars);
    EXPECT_EQ(db.tabs[0].previewType, Store::PreviewType::Preview_3D);
    EXPECT_TRUE(db.tabs[0].previewTemplate.valid());
    EXPECT_EQ(db.tabs[1].type, Store::TabType::Environment);
    EXPECT_EQ(db.coinsForAdsAmount, 100);
    int cars = 0, environments = 0, dummies = 0, rewarded = 0, coins = 0;
    for (const ProductData& p : db.products) {
        SCOPED_TRACE(p.uniqueId);
        // Fatal, because the next line calls through openedSprite.
        ASSERT_TRUE(p.openedSprite && p.lockedSprite);
        EXPECT_FALSE(p.openedSprite->isPlaceholder());
        // Dummies leave the loop before the template checks, as a dummy may have no template at
        // all, and before the purchase type is counted.
        if (p.isDummy) {
            ++dummies;
            continue;
        }
        (p.purchaseType == ProductData::PurchaseType::RewardedVideo ? rewarded : coins)++;
        // Every skin builds every kind of the shipped levels.
        if (p.tabId == 0) {
            ++cars;
            // The template carries the skin as its data. The pointer is tested fatally since the
            // loop below calls through it for each kind.
            const auto* skin = p.template_.data<CarProductBehavior>();
            ASSERT_NE(skin, nullptr);
            // The kinds come from the level database, not from a list kept here. A kind added to
            // the levels without a model in some skin fails here, and the message gives the kind
            // while the trace gives the product.
            for (const MovableObject& kind : shipped.levels.movableObjects)
                EXPECT_NE(skin->GetMovableObject(kind.shopIndex), nullptr) << kind.name;
            EXPECT_TRUE(p.PreviewTemplate().valid());
        } else {
            ++environments;
            // The same check as for cars, with the obstacles in place of the movable objects.
            const auto* skin = p.template_.data<EnvironmentProductBehavior>();
            ASSERT_NE(skin, nullptr);
            for (const Obstacle& kind : shipped.levels.obstacles)
                EXPECT_NE(skin->GetObstacleObject(kind.shopIndex), nullptr) << kind.name;
            EXPECT_TRUE(p.preview2DSprite);
        }
    }
    // These are lower bounds, so the store can gain products without a change here. They also
    // prove that the loop met each sort of product: with an empty product list every check inside
    // it would pass unseen.
    EXPECT_GE(cars, 8);
    EXPECT_GE(environments, 3);
    EXPECT_GE(dummies, 1);
    EXPECT_GE(rewarded, 2);
    EXPECT_GE(coins, 4);
}

// Gives each test a small assets folder of its own, holding one good picture and one unreadable
// one. Load writes the store file there and reads it back, so a test varies nothing but the JSON
// text and refers to the two pictures and the two templates by name.
class StoreContentFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process share the name, which works because each removes the folder when it ends.
        root = fs::temp_directory_path() / ("gridlock-store-" + std::to_string(::getpid()));
        fs::create_directories(root / "store");
        fs::create_directories(root / "pictures");
        // A folder left behind by an earlier process with the same id would make a plain copy
        // fail, hence the overwrite option.
        fs::copy_file(gridlock::AssetFolder::path("pictures/coin.png"), root / "pictures/coin.png",
                      fs::copy_options::overwrite_existing);
        // The file exists and has a picture's extension, so a product naming it gets past the path
        // check and fails on reading. That gives a different message from a path that leads
        // nowhere.
        std::ofstream(root / "pictures/broken.png") << "not a picture";
    }
    void TearDown() override { fs::remove_all(root); }

    // Each call replaces the store file, so a test can load many texts in turn. The stream is a
    // temporary that closes at the end of its statement, so the whole text is on disk before the
    // loader opens it. The lookup answers null for an unknown name, which the loader has to report
    // as naming no template.
    gridlock::Result<std::shared_ptr<Store::StoreDatabase>> Load(const std::string& text) {
        std::ofstream(root / kStoreDatabaseFile, std::ios::trunc) << text;
        return LoadStoreDatabase(root, [this](const std::string& name) {
            auto it = templates.find(name);
            return it == templates.end() ? nullptr : &it->second;
        });
    }

    fs::path root;
    // The two templates build nothing, as these tests ask just whether a name is found. The map
    // keeps its elements in place, so the pointers handed out by the lookup stay good while the
    // fixture lives.
    std::map<std::string, gridlock::Template> templates = {
        {"Skin", gridlock::Template("Skin", [](gridlock::SceneObject&) {})},
        {"Preview", gridlock::Template("Preview", [](gridlock::SceneObject&) {})}};
};

// A piece of an object without its outer braces: the caller adds "{" before it and the products or
// "}" after it. It has a single tab, so 0 is the one valid tabId.
const char* kTabs = R"("coinsForAdsAmount": 50, "tabs": [
    {"name": "CARS", "type": "Cars", "previewType": "Preview_2D", "backgroundColor": "#112233",
     "productBackgroundColor": "#445566FF"}])";

// Builds a sound product with id "a" and puts the given fields after its own. A field named again,
// such as "cost": -1, then stands twice in the object, and the tests depend on the later value
// being the one read.
std::string Product(const std::string& fields) {
    return R"({"uniqueId": "a", "tabId": 0, "openedSprite": "pictures/coin.png",
               "lockedSprite": "pictures/coin.png", "template": "Skin",
               "purchaseType": "InGameCurrency", "cost": 10)" +
           (fields.empty() ? std::string() : ", " + fields) + "}";
}

TEST_F(StoreContentFiles, FaultsInTheFilesFrameStopTheStart) {
    // Each expected text is the start of the message and may stop short of its end. The cases
    // without a good coinsForAdsAmount have an empty tabs list as well, so they also fix that the
    // amount is reported ahead of the tabs.
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"{", "store/store_database.json: not valid JSON"},
        {R"({"tabs": [], "products": []})",
         "store/store_database.json: coinsForAdsAmount: must be"},
        {R"({"coinsForAdsAmount": -5, "tabs": [], "products": []})",
         "store/store_database.json: coinsForAdsAmount: must be"},
        {R"({"coinsForAdsAmount": 5, "tabs": [], "products": []})",
         "store/store_database.json: tabs: must be a non-empty list"},
        {R"({"coinsForAdsAmount": 5, "products": [], "tabs": [{"name": "X", "type": "Boats",
            "previewType": "Preview_2D", "backgroundColor": "#000000",
            "productBackgroundColor": "#000000"}]})",
         "store/store_database.json: tabs[0].type: \"Boats\" is not a tab type"},
        {R"({"coinsForAdsAmount": 5, "products": [], "tabs": [{"name": "X", "type": "Cars",
            "previewType": "Preview_3D", "backgroundColor": "#000000",
            "productBackgroundColor": "#000000"}]})",
         "store/store_database.json: tabs[0].previewTemplate: is missing"},
        {R"({"coinsForAdsAmount": 5, "products": [], "tabs": [{"name": "X", "type": "Cars",
            "previewType": "Preview_2D", "backgroundColor": "blue",
            "productBackgroundColor": "#000000"}]})",
         "store/store_database.json: tabs[0].backgroundColor: must be a colour"},
        {std::string("{") + kTabs + "}", "store/store_database.json: products: must be a list"},
    };
    for (const auto& c : cases) {
        auto loaded = Load(c.text);
        ASSERT_FALSE(loaded) << c.text;
        // rfind with position 0 can match at the very start and nowhere else, so it gives 0 when
        // the message begins with the text and npos otherwise.
        EXPECT_EQ(loaded.error().rfind(c.error, 0), 0u) << loaded.error();
    }
}

TEST_F(StoreContentFiles, AFaultyProductIsReportedAndLeftOut) {
    // The faulty product is written second, after a sound one, so the messages speak of
    // products[1]. The first case keeps the id "a" as well, so its template fault has to be
    // reported even though the id is taken.
    const struct {
        std::string product;
        std::string error;
    } cases[] = {
        {Product(R"("template": "Nothing")"),
         "products[1].template: names no template (\"Nothing\")"},
        {Product(""), "products[1].uniqueId: \"a\" is used by an earlier product"},
        {Product(R"("uniqueId": "b", "cost": -1)"), "products[1].cost: must not be negative"},
        {Product(R"("uniqueId": "b", "purchaseType": "Gift")"),
         "products[1].purchaseType: \"Gift\" is not a purchase type"},
        {Product(R"("uniqueId": "b", "tabId": 3)"), "products[1].tabId: 3 names no tab"},
        {Product(R"("uniqueId": "b", "currency": "Gems")"),
         "products[1].currency: \"Gems\" is not a currency kind"},
        {Product(R"("uniqueId": "b", "openedSprite": "pictures/none.png")"),
         "products[1].openedSprite: \"pictures/none.png\" is not a picture in the assets folder"},
        {Product(R"("uniqueId": "b", "lockedSprite": "../pictures/coin.png")"),
         "products[1].lockedSprite: \"../pictures/coin.png\" is not a picture"},
        {Product(R"("uniqueId": "b", "lockedSprite": "pictures/broken.png")"),
         "products[1].lockedSprite: \"pictures/broken.png\" cannot be read as a picture"},
        {Product(R"("uniqueId": "b", "isDummy": 1)"), "products[1].isDummy: must be true or false"},
        {R"({"tabId": 0})", "products[1].uniqueId: is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        // A new capture for each case, made before the load, so the count below covers the lines
        // of this case alone.
        gridlock::LogCapture log;
        auto loaded = Load(std::string("{") + kTabs + R"(, "products": [)" +
                           Product(R"("name": "A")") + ", " + c.product + "]}");
        ASSERT_TRUE(loaded) << loaded.error();
        // The sound product must survive its faulty neighbour, and the faulty one must not be half
        // loaded.
        ASSERT_EQ(loaded.value()->products.size(), 1u);
        EXPECT_EQ(loaded.value()->products[0].uniqueId, "a");
        const std::string expected = "store/store_database.json: " + c.error;
        // Counts the error lines that start with the expected text and end with the note that the
        // product is left out. Each match adds 1, and the total must be exactly 1, so a fault
        // reported twice fails as well as one not reported.
        int reported = 0;
        for (const gridlock::LogLine& line : log.lines())
            reported += line.level == gridlock::LogLevel::Error &&
                        line.message.rfind(expected, 0) == 0 &&
                        line.message.ends_with("; the product is left out");
        EXPECT_EQ(reported, 1) << (log.lines().empty() ? "(no log)" : log.lines().back().message);
    }
}

// Leaves out template, cost and currency. The cost becomes 1, the currency coins, and the 2D
// preview falls back to the opened sprite.
TEST_F(StoreContentFiles, ADummyNeedsNoTemplateAndTheOptionalFieldsTakeTheirDefaults) {
    auto loaded = Load(std::string("{") + kTabs + R"(, "products": [)" +
                       R"({"uniqueId": "soon", "tabId": 0, "name": "Soon", "isDummy": true,
                           "openedSprite": "pictures/coin.png", "lockedSprite": "pictures/coin.png",
                           "purchaseType": "RewardedVideo"}]})");
    ASSERT_TRUE(loaded) << loaded.error();
    ASSERT_EQ(loaded.value()->products.size(), 1u);
    const ProductData& p = loaded.value()->products[0];
    EXPECT_TRUE(p.isDummy);
    EXPECT_EQ(p.cost, 1);
    EXPECT_EQ(p.currency, Currency::Type::Coins);
    EXPECT_FALSE(p.template_.valid());
    EXPECT_EQ(p.Preview2DSprite(), p.openedSprite);
    // The tab gives "#445566FF" with eight digits. It must equal the six-digit colour, so the
    // final FF stands for full opacity.
    EXPECT_EQ(loaded.value()->tabs[0].productBackgroundColor, gridlock::Color::hex(0x445566));
}

// Damaged copies of the shipped file (bytes flipped, cut, dropped or doubled) never crash the
// loader: each is refused naming the file, or loads a store whose every product is sound.
TEST(StoreContent, DamagedCopiesOfTheShippedFileAreRefusedOrLoadSoundly) {
    const ShippedTemplates skins;
    // A name different from the fixture's, so the two folders cannot meet within one process.
    const fs::path root =
        fs::temp_directory_path() / ("gridlock-store-damaged-" + std::to_string(::getpid()));
    fs::create_directories(root / "store");
    // All the pictures are copied, so a product whose paths are undamaged still finds its sprites
    // and some rounds can load.
    fs::copy(gridlock::AssetFolder::path("pictures"), root / "pictures",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    std::ifstream in(gridlock::AssetFolder::path(kStoreDatabaseFile), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string shipped = text.str();
    // The fixed seed repeats the same damage on each run with the same standard library, so a
    // failing round can be run again.
    std::mt19937 random(7);
    // Gives a number from 0 to n - 1. n must be at least 1, since n - 1 would wrap round to the
    // largest size for 0.
    auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    gridlock::Log::setConsoleEnabled(false);
    int refused = 0, loaded = 0;
    for (int round = 0; round < 250; ++round) {
        std::string damaged = shipped;
        // The condition draws a new number each time it is tested. The first edit is certain, as 0
        // < 1 + pick(3) holds for every draw; the second needs a draw of 1 or 2, the third a draw
        // of 2, and a fourth cannot happen. A round therefore makes one to three edits.
        for (int edit = 0; edit < 1 + static_cast<int>(pick(3)); ++edit) {
            const std::size_t at = pick(damaged.size());
            switch (pick(4)) {
                case 0:
                    // Flips one of the lower seven bits, so plain ASCII text stays ASCII. With
                    // pick(7) giving 5, 'a' (0x61) becomes 'A' (0x41).
                    damaged[at] = static_cast<char>(damaged[at] ^ (1 << pick(7)));
                    break;
                case 1:
                    // Keeps the first "at" bytes, which may be none.
                    damaged.resize(at);
                    break;
                case 2:
                    // Removes up to 16 bytes; erase stops at the end of the text by itself.
                    damaged.erase(at, 1 + pick(16));
                    break;
                default:
                    // Repeats a run of up to 40 bytes in place. substr makes a copy first, so the
                    // insertion does not read from the string it is changing.
                    damaged.insert(at, damaged.substr(at, 1 + pick(40)));
                    break;
            }
            // An edit can leave nothing, and the next pick(damaged.size()) needs at least one byte
            // to choose from.
            if (damaged.empty()) damaged = "{";
        }
        std::ofstream(root / kStoreDatabaseFile, std::ios::trunc | std::ios::binary) << damaged;
        auto result = LoadStoreDatabase(root, skins.Lookup());
        // A refusal must begin with the store file's path; a product fault is no refusal and
        // leaves a store to inspect below.
        if (!result) {
            ++refused;
            EXPECT_EQ(result.error().rfind(kStoreDatabaseFile, 0), 0u) << result.error();
            continue;
        }
        ++loaded;
        const Store::StoreDatabase& db = *result.value();
        std::set<std::string> ids;
        for (const ProductData& p : db.products) {
            // insert reports false for an id already in the set, so this catches a repeated id
            // that damage has made.
            EXPECT_TRUE(ids.insert(p.uniqueId).second) << p.uniqueId;
            EXPECT_GE(p.tabId, 0);
            EXPECT_LT(p.tabId, static_cast<int>(db.tabs.size()));
            EXPECT_GE(p.cost, 0);
            EXPECT_TRUE(p.isDummy || p.template_.valid()) << p.uniqueId;
            EXPECT_TRUE(p.openedSprite && p.lockedSprite) << p.uniqueId;
        }
    }
    // The console switch is global, so it has to be turned on again for the tests that follow. The
    // checks in the loop are EXPECTs, which do not return, so a failed one cannot skip this line
    // or the removal of the folder.
    gridlock::Log::setConsoleEnabled(true);
    // Both outcomes must occur. If all 250 rounds were refused, the checks on loaded products
    // would never have run.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);
    fs::remove_all(root);
}

}  // namespace
}  // namespace Kestrel::Content
