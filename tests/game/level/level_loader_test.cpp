/*
 * Writes small level databases to a throw-away folder and checks what LevelLoader makes of them.
 * Load stops a caller at the first fault and LoadAll returns the whole list, in the order of the
 * level list. Either way a database with faults leaves the caller's object as it was. The messages
 * are compared word for word where the loader writes them itself, and by prefix or search where
 * the JSON parser adds its own text.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include "content_folder.h"
#include "game/level/level_loader.h"

namespace Kestrel {
namespace {

using testing_support::ContentFolder;

TEST(LevelLoader, LoadsKindsAndLevelsWithSharedKinds) {
    ContentFolder folder;
    folder.write("levels/database.json", ContentFolder::database(R"(["a.json","b.json"])"));
    // The second car sits in the far corner: from (5, 7) at -180 its three cells run back to (5,
    // 5), so it just fits the 6 x 8 board.
    folder.write("levels/a.json",
                 R"({"size":[6,8],"movableObjects":[{"kind":"car2","position":[0,0],"angle":0},
        {"kind":"car3","position":[5,7],"angle":-180}],"obstacles":[{"kind":"cone","position":[3,3],"angle":0}]})");
    // No obstacles key at all, which is accepted; a missing movableObjects key is refused, as the
    // next test shows.
    folder.write(
        "levels/b.json",
        R"({"size":[4,4],"movableObjects":[{"kind":"car2","position":[1,1],"angle":90}]})");
    LevelDatabase db;
    auto error = LevelLoader::Load(folder.root(), db);
    ASSERT_FALSE(error) << error->message();
    ASSERT_EQ(db.LevelsCount(), 2);
    const Level& a = db.levels[0];
    EXPECT_EQ(a.Size(), glm::ivec2(6, 8));
    ASSERT_EQ(a.MovableObjects().size(), 2u);
    EXPECT_EQ(a.MovableObjects()[1].Angle(), -180);
    EXPECT_EQ(a.GetObstacle(0).Obstacle()->name, "cone");
    // Every car of a kind refers to the one kind record of the database.
    EXPECT_EQ(a.MovableObjects()[0].MovableObject(),
              db.levels[1].MovableObjects()[0].MovableObject());
    // Pointers are compared, not contents: an equal copy of the kind would fail here.
    EXPECT_EQ(a.MovableObjects()[0].MovableObject(), db.GetMovableObject(0));
    EXPECT_TRUE(db.GetObstacle(2)->moving);
}

TEST(LevelLoader, BadContentNamesTheFileTheFieldAndTheReason) {
    struct Case {
        std::string level;
        std::string expected;
    };
    // Covers (0, 0) and (0, 1). Used twice it collides with itself at the first cell, and a cone
    // on (0, 1) meets its second.
    const std::string ok = R"({"kind":"car2","position":[0,0],"angle":0})";
    // Cells count from 0, so a car of length 2 at (0, 7) reaches row 8 of a board whose last row
    // is 7. In a collision the later entry is blamed and the earlier one named as the holder; cars
    // are placed before obstacles.
    for (const Case& c : std::vector<Case>{
             {R"({"size":[6,8],"movableObjects":[{"kind":"bus","position":[0,0],"angle":0}]})",
              "levels/l.json: movableObjects[0].kind: no car kind is named \"bus\""},
             {R"({"size":[6,8],"movableObjects":[{"kind":"car2","position":[0,7],"angle":0}]})",
              "levels/l.json: movableObjects[0].position: covers cell (0, 8), outside the 6 x 8 "
              "board"},
             {R"({"size":[6,8],"movableObjects":[{"kind":"car2","position":[2,2],"angle":45}]})",
              "levels/l.json: movableObjects[0].angle: 45 is not one of 0, 90, 180, 270, -90, "
              "-180, -270"},
             {R"({"size":[6,8],"movableObjects":[)" + ok + "," + ok + "]}",
              "levels/l.json: movableObjects[1]: cell (0, 0) is already taken by "
              "movableObjects[0]"},
             {R"({"size":[6,8],"movableObjects":[)" + ok +
                  R"(],"obstacles":[{"kind":"cone","position":[0,1],"angle":0}]})",
              "levels/l.json: obstacles[0]: cell (0, 1) is already taken by movableObjects[0]"},
             {R"({"size":[0,8],"movableObjects":[)" + ok + "]}",
              "levels/l.json: size: each side must be 1 to 30 cells"},
             {R"({"size":[6,8],"movableObjects":[]})",
              "levels/l.json: movableObjects: a level needs at least one car"},
             {R"({"size":[6,8]})", "levels/l.json: movableObjects: is missing"},
             {R"({"size":[6,8],"movableObjects":[{"kind":"car2","position":[0],"angle":0}]})",
              "levels/l.json: movableObjects[0].position: must be a pair [x, y]"},
         }) {
        ContentFolder folder;
        folder.write("levels/database.json", ContentFolder::database(R"(["l.json"])"));
        folder.write("levels/l.json", c.level);
        LevelDatabase db;
        db.levels.resize(3);  // must survive a failed load unchanged
        auto error = LevelLoader::Load(folder.root(), db);
        ASSERT_TRUE(error) << c.level;
        EXPECT_EQ(error->message(), c.expected);
        EXPECT_EQ(db.LevelsCount(), 3);
    }
}

TEST(LevelLoader, BrokenOrMissingFilesAreReported) {
    ContentFolder folder;
    LevelDatabase db;
    auto missing = LevelLoader::Load(folder.root(), db);
    ASSERT_TRUE(missing);
    // The path is relative to the assets root, so the message does not depend on where the folder
    // lies.
    EXPECT_EQ(missing->file, "levels/database.json");

    folder.write("levels/database.json", "{\"levels\": [");
    auto broken = LevelLoader::Load(folder.root(), db);
    ASSERT_TRUE(broken);
    EXPECT_NE(broken->reason.find("not valid JSON"), std::string::npos) << broken->message();

    // Numbers beyond a double, and beyond a float where the loader keeps a float.
    folder.write("levels/database.json", ContentFolder::database(R"(["l.json"])"));
    // The empty car list would be a fault of its own, but the number breaks the parse first.
    folder.write("levels/l.json", R"({"size":[1e400,8],"movableObjects":[]})");
    auto huge = LevelLoader::Load(folder.root(), db);
    ASSERT_TRUE(huge);
    EXPECT_EQ(huge->file, "levels/l.json");
    EXPECT_NE(huge->reason.find("not valid JSON"), std::string::npos) << huge->message();
    // verticalOffset 1e39 parses as a double and overflows a float, so here the error can name its
    // field. The level file still holds the 1e400, yet the database's fault is the one returned,
    // since it comes first.
    folder.write(
        "levels/database.json",
        R"({"movableObjects":[{"name":"c","shopIndex":0,"size":[1,2],"verticalOffset":1e39}],
                     "obstacles":[],"levels":["l.json"]})");
    auto wide = LevelLoader::Load(folder.root(), db);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->message(),
              "levels/database.json: movableObjects[0].verticalOffset: is out of range");

    // The expected error is about the entry in the list, not about a file that could not be read:
    // the name is refused for leaving the levels folder.
    folder.write("levels/database.json", ContentFolder::database(R"(["../../etc/passwd"])"));
    auto escape = LevelLoader::Load(folder.root(), db);
    ASSERT_TRUE(escape);
    EXPECT_EQ(escape->message(),
              "levels/database.json: levels[0]: must name a file inside the levels folder");
}

}  // namespace
}  // namespace Kestrel

namespace Kestrel {
namespace {

using testing_support::ContentFolder;

TEST(LevelLoader, EveryFaultOfEveryLevelIsReportedAtOnce) {
    ContentFolder folder;
    folder.write("levels/database.json",
                 ContentFolder::database(R"(["a.json","b.json","c.json","d.json"])"));
    // Two faults in a, none in b, a broken file c, one fault in d.
    folder.write("levels/a.json", R"({"size":[4,4],"movableObjects":[
        {"kind":"bus","position":[0,0],"angle":0},
        {"kind":"car2","position":[1,1],"angle":0},
        {"kind":"car2","position":[1,2],"angle":0}]})");
    folder.write("levels/b.json",
                 R"({"size":[4,4],"movableObjects":[{"kind":"car2","position":[0,0],"angle":0}]})");
    folder.write("levels/c.json", "{");
    folder.write("levels/d.json", R"({"size":[4,4],"movableObjects":[
        {"kind":"car2","position":[0,0],"angle":45}]})");
    LevelDatabase db;
    const std::vector<ContentError> faults = LevelLoader::LoadAll(folder.root(), db);
    std::vector<std::string> messages;
    for (const ContentError& f : faults)
        messages.push_back(f.message());
    // An assertion, because the lines below index four messages.
    ASSERT_EQ(messages.size(), 4u) << ::testing::PrintToString(messages);
    EXPECT_EQ(messages[0], "levels/a.json: movableObjects[0].kind: no car kind is named \"bus\"");
    EXPECT_EQ(
        messages[1],
        "levels/a.json: movableObjects[2]: cell (1, 2) is already taken by movableObjects[1]");
    EXPECT_EQ(messages[2].rfind("levels/c.json: not valid JSON", 0), 0u) << messages[2];
    EXPECT_EQ(
        messages[3],
        "levels/d.json: movableObjects[0].angle: 45 is not one of 0, 90, 180, 270, -90, -180, "
        "-270");
    EXPECT_EQ(db.LevelsCount(), 0) << "a database with faults is not taken";
    // Load gives the first of them.
    auto first = LevelLoader::Load(folder.root(), db);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->message(), messages[0]);
}

TEST(LevelLoader, WarnsWhenEveryLevelWouldBeDrawnAtRandom) {
    // Both edges of the warned range, 50 to 149. With 49 levels GetLevel still returns the one
    // asked for; with 150 the list holds the whole draw range of 51 to 149.
    for (const auto& [count, warned] :
         std::vector<std::pair<int, bool>>{{49, false}, {50, true}, {149, true}, {150, false}}) {
        LevelDatabase db;
        // Empty levels are enough, as the cases differ only in their number.
        db.levels.resize(static_cast<std::size_t>(count));
        const auto warning = LevelLoader::CountWarning(db);
        EXPECT_EQ(warning.has_value(), warned) << count;
        if (warning) {
            EXPECT_NE(warning->find(std::to_string(count) + " levels"), std::string::npos)
                << *warning;
        }
    }
}

}  // namespace
}  // namespace Kestrel
