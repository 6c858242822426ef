// A kind without a template in a skin: an error from the check and at start, naming the
// kind and the skin, instead of cars quietly left off the board.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/game_content.h"
#include "content/skin_check.h"
#include "content/skins/car_skin_designs.h"
#include "content/skins/environment_skin_designs.h"
#include "game/level/level_loader.h"
#include "platform/core/asset_folder.h"

namespace Kestrel::Content {
namespace {

namespace fs = std::filesystem;

// Runs the template check on three sets of data: the shipped database, one built by hand with two
// kinds out of range, and an edited copy of the asset folder that goes through the whole content
// load. Load returns an error that is empty on success, hence the ASSERT_FALSE.
TEST(SkinCheck, TheShippedKindsAllHaveTemplates) {
    LevelDatabase db;
    auto error = LevelLoader::Load(gridlock::AssetFolder::root(), db);
    ASSERT_FALSE(error) << error->message();
    EXPECT_TRUE(CheckSkinTemplates(db).empty());
}

TEST(SkinCheck, AKindPastTheEndOfASkinsTableIsAnError) {
    LevelDatabase db;
    // The first kind keeps its default shop index and must give no error, so the errors are all
    // about the second kind and the statue.
    db.movableObjects.resize(2);
    db.movableObjects[0].name = "car2";
    db.movableObjects[1].name = "limousine";
    db.movableObjects[1].shopIndex = kMaxShopIndex;  // past every car skin's table
    db.obstacles.resize(1);
    db.obstacles[0].name = "statue";
    db.obstacles[0].shopIndex = 12;
    const std::vector<ContentError> errors = CheckSkinTemplates(db);
    // Each kind once for every skin of its tab.
    ASSERT_EQ(errors.size(),
              Skins::CarSkinDesigns().size() + Skins::EnvironmentSkinDesigns().size());
    EXPECT_EQ(errors[0].field, "movableObjects[1].shopIndex");
    EXPECT_NE(errors[0].reason.find("\"limousine\""), std::string::npos) << errors[0].reason;
    EXPECT_NE(errors[0].reason.find("\"Car Skin Classic\""), std::string::npos) << errors[0].reason;
    // Errors for cars come first, one per car skin, so the statue's first error sits right after
    // them.
    const ContentError& statue = errors[Skins::CarSkinDesigns().size()];
    EXPECT_EQ(statue.field, "obstacles[0].shopIndex");
    EXPECT_NE(statue.reason.find("\"statue\""), std::string::npos) << statue.reason;
}

TEST(SkinCheck, TheGameDoesNotStartWithAKindWithoutATemplate) {
    // The process id keeps test runs at the same time apart; a leftover folder of that name is
    // cleared before the copy.
    const fs::path root =
        fs::temp_directory_path() / ("gridlock-skins-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::copy(gridlock::AssetFolder::root(), root, fs::copy_options::recursive);
    std::ifstream in(root / LevelLoader::kDatabaseFile);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string database = text.str();
    const std::string bus = "\"shopIndex\": 2";
    // Only the first match is replaced, and the check for "bus" in the error confirms that it
    // belonged to that kind.
    ASSERT_NE(database.find(bus), std::string::npos) << "the bus kind moved";
    database.replace(database.find(bus), bus.size(),
                     "\"shopIndex\": " + std::to_string(kMaxShopIndex));
    // The temporary stream closes at the end of this statement, so the new text is on disk before
    // the load reads it.
    std::ofstream(root / LevelLoader::kDatabaseFile, std::ios::trunc) << database;
    auto content = LoadGameContent(root);
    ASSERT_FALSE(content);
    EXPECT_NE(content.error().find("shopIndex"), std::string::npos) << content.error();
    EXPECT_NE(content.error().find("\"bus\""), std::string::npos) << content.error();
    fs::remove_all(root);
}

}  // namespace
}  // namespace Kestrel::Content
