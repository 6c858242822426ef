// The game started on stored data that does not make sense: a level record that does not read,
// counters outside the level database. The game must stay playable and lose nothing.

#include "game_rig.h"

#include <algorithm>

#include "framework/save/nrbf_reader.h"
#include "framework/save/save_hash.h"
#include "framework/support/save_file_with.h"
#include "game/level/level_loader.h"

namespace Kestrel::boardtest {
namespace {

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string StoredText(const fs::path& saveFile, const std::string& name) {
    const std::string bytes = ReadFile(saveFile);
    SaveDecodeResult decoded = decodeGlobalSave(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    if (!decoded.ok()) return "unreadable: " + decoded.error;
    for (const SavedContainerData& c : decoded.data->containers)
        if (c.hash == saveNameHash(name)) return c.json.value_or("null");
    return "missing";
}

std::vector<std::string> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with(prefix))
            names.push_back(entry.path().filename().string());
    return names;
}

constexpr glm::ivec2 kWindow{gridlock::Screen::kDefaultWidth, gridlock::Screen::kDefaultHeight};

constexpr const char* kWinAndContinue = R"(
wait 3
tap 360 640
wait 2
state
solve
wait 12
tap 360 640
wait 4
state
)";

// The level record reads "3" where a number belongs: the level counters start again, the
// coins are kept, progress is saved from the first win on, and the file as it was stays.
TEST(SavedProgress, AnUnreadableLevelRecordStartsFreshAndKeepsTheFile) {
    const std::string original =
        testing::saveFileWith({{"level", R"({"CurrentLevelID":"3","ActualLevelID":3})"},
                               {"currency:0", R"({"amount":40})"}});
    GameRig rig({}, kWindow, {{"save", original}});
    gridlock::LogCapture log;
    auto states = rig.play(kWinAndContinue);
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[0]["levelText"], "LEVEL 1");
    EXPECT_EQ(states[0]["coins"], 40);
    EXPECT_EQ(states[1]["currentLevelId"], 1) << "the won level counts";
    EXPECT_EQ(states[1]["levelText"], "LEVEL 2");

    SaveController::WaitForWrites();
    EXPECT_EQ(StoredText(rig.dataFolder() / "save", "level"),
              R"({"CurrentLevelID":1,"ActualLevelID":1})");
    EXPECT_EQ(StoredText(rig.dataFolder() / "save", "currency:0"),
              R"({"amount":)" + std::to_string(states[1]["coins"].get<int>()) + "}");
    const std::vector<std::string> kept = FilesStartingWith(rig.dataFolder(), "save.original-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(ReadFile(rig.dataFolder() / kept[0]) == original);
}

struct SavedCounters {
    int current, actual;
    int expectedCurrent;
    int expectedActual;  // -1: any level of the database
};

void PrintTo(const SavedCounters& c, std::ostream* out) {
    *out << "saved CurrentLevelID " << c.current << ", ActualLevelID " << c.actual;
}

class SavedCountersTest : public ::testing::TestWithParam<SavedCounters> {};
// Stands for the level count of the shipped database, read when the test runs.
constexpr int kOneAfterTheLast = -1000;

// Counters outside the database: the board is a real level that can be won, never an empty one.
TEST_P(SavedCountersTest, ALevelOutsideTheDatabaseIsReplacedByOneThatCanBeWon) {
    LevelDatabase shipped;
    ASSERT_FALSE(LevelLoader::Load(gridlock::AssetFolder::root(), shipped));
    const int levels = shipped.LevelsCount();
    SavedCounters c = GetParam();
    if (c.actual == kOneAfterTheLast) c.actual = levels;
    const std::string level = R"({"CurrentLevelID":)" + std::to_string(c.current) +
                              R"(,"ActualLevelID":)" + std::to_string(c.actual) + "}";
    GameRig rig({}, kWindow, {{"save", testing::saveFileWith({{"level", level}})}});
    gridlock::LogCapture log;
    auto states = rig.play(kWinAndContinue);
    ASSERT_EQ(states.size(), 2u);
    const auto& play = states[0];
    EXPECT_EQ(play["currentLevelId"], c.expectedCurrent);
    EXPECT_EQ(play["levelText"], "LEVEL " + std::to_string(c.expectedCurrent + 1));
    const int actual = play["actualLevelId"];
    EXPECT_TRUE(actual >= 0 && actual < levels) << actual;
    if (c.expectedActual >= 0) {
        EXPECT_EQ(actual, c.expectedActual);
    }
    EXPECT_FALSE(play["cars"].empty()) << play;
    EXPECT_EQ(play["stage"], "play");
    EXPECT_TRUE(log.contains(gridlock::LogLevel::Error,
                             "[GameController]: The saved level " + std::to_string(c.actual) +
                                 " is not one of the " + std::to_string(levels) +
                                 " levels; playing level " + std::to_string(actual)));
    // The board was won and the next level started.
    EXPECT_EQ(states[1]["currentLevelId"], c.expectedCurrent + 1) << states[1];
    EXPECT_EQ(states[1]["stage"], "play");
    EXPECT_FALSE(states[1]["cars"].empty());
}

INSTANTIATE_TEST_SUITE_P(
    SavedProgress, SavedCountersTest,
    ::testing::Values(SavedCounters{2, 99, 2, 2},  // past the end, the counter inside
                      SavedCounters{3, -1, 3, 3},  // a negative level
                      SavedCounters{40, kOneAfterTheLast, 40, -1},  // past the last: any
                      SavedCounters{-5, -5, 0, 0}),  // a negative counter starts from the first
    [](const ::testing::TestParamInfo<SavedCounters>& param) {
        return "case" + std::to_string(param.index);
    });

}  // namespace
}  // namespace Kestrel::boardtest
