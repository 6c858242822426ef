/*
 * Loads tuning files written to a throw-away folder and checks the steps read from them, or the
 * error given. A good file fills the list in order; a bad one must yield an error that names the
 * file and the field, without touching the tuning object passed in.
 */
#include <unistd.h>

#include <gtest/gtest.h>

#include "content_folder.h"
#include "game/level/game_configurations.h"

namespace Kestrel {
namespace {

using testing_support::ContentFolder;

TEST(GameConfigurations, ReadsTheTiltSteps) {
    ContentFolder folder;
    // One step names its curve and the other gives it as a number, since the loader takes both
    // forms. An offset may be negative, unlike a duration.
    folder.write(GameConfigurations::kFile,
                 R"({"collisionData": [{"easeFunction": "SineOut", "duration": 0.1, "offset": 12},
                                        {"easeFunction": 0, "duration": 2, "offset": -6.5}]})");
    GameConfigurations tuning;
    auto error = GameConfigurations::Load(folder.root(), tuning);
    ASSERT_FALSE(error) << error->message();
    ASSERT_EQ(tuning.CollisionData().size(), 2u);
    EXPECT_EQ(tuning.CollisionData()[0].EaseFunction(), Ease::Type::SineOut);
    EXPECT_FLOAT_EQ(tuning.CollisionData()[0].Duration(), 0.1f);
    EXPECT_EQ(tuning.CollisionData()[1].EaseFunction(), static_cast<Ease::Type>(0));
    EXPECT_FLOAT_EQ(tuning.CollisionData()[1].Offset(), -6.5f);
}

// Each refused file names the field and leaves the tuning as it was.
TEST(GameConfigurations, BadStepsNameTheFieldAndChangeNothing) {
    struct Case {
        std::string step;
        std::string expected;
    };
    // 1e39 fits a double but not a float, whose limit is about 3.4e38, so a range check on the
    // double alone would let an infinity through. 1e400 exceeds even a double and fails in the
    // JSON parser, before any field can be named.
    for (const Case& c : std::vector<Case>{
             {R"({"easeFunction": "Wobble", "duration": 1, "offset": 0})",
              "collisionData[0].easeFunction: must name an easing curve (or its number 0..30)"},
             // 2^32 + 1 as a 32-bit int would be curve 1.
             {R"({"easeFunction": 4294967297, "duration": 1, "offset": 0})",
              "collisionData[0].easeFunction: must name an easing curve (or its number 0..30)"},
             {R"({"easeFunction": 1, "duration": 0, "offset": 0})",
              "collisionData[0].duration: must be a number above 0"},
             {R"({"easeFunction": 1, "duration": 1e39, "offset": 0})",
              "collisionData[0].duration: must be a number above 0"},
             {R"({"easeFunction": 1, "duration": 1, "offset": -1e39})",
              "collisionData[0].offset: must be a number"},
             {R"({"easeFunction": 1, "duration": 1, "offset": 1e400})", "not valid JSON"},
         }) {
        ContentFolder folder;
        folder.write(GameConfigurations::kFile, R"({"collisionData": [)" + c.step + "]}");
        GameConfigurations tuning;
        // Each file holds one step, so a size of 3 afterwards can only be the old list, neither
        // cleared nor replaced.
        tuning.collisionData.resize(3);
        auto error = GameConfigurations::Load(folder.root(), tuning);
        ASSERT_TRUE(error) << c.step;
        EXPECT_EQ(error->file, GameConfigurations::kFile);
        // A search, not an equality, because the message also carries the file name and, for
        // broken JSON, the parser's own words.
        EXPECT_NE(error->message().find(c.expected), std::string::npos) << error->message();
        EXPECT_EQ(tuning.CollisionData().size(), 3u);
    }
}

}  // namespace
}  // namespace Kestrel
