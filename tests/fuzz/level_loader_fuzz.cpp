// The level database and its levels, as an asset folder holds them: the input's first section
// is levels/database.json, the following ones are levels/1.json, levels/2.json and so on (the
// seeds list those names). A database the loader accepts must keep every promise the game
// relies on: each element names a kind of the database, lies on its board at a legal angle,
// and no two share a cell. A refused one names the file and leaves the database untouched.

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "fuzz_support.h"
#include "game/level/level_loader.h"
#include "platform/core/log.h"

namespace {

using namespace Kestrel;
using gridlock::fuzz::broken;

template <class Data, class Kind>
void checkPlaced(const Level& level, const std::vector<Data>& placed,
                 const std::vector<Kind>& kinds, std::set<std::pair<int, int>>& taken) {
    for (const Data& d : placed) {
        if (std::none_of(kinds.begin(), kinds.end(),
                         [&](const Kind& k) { return &k == d.element; }))
            broken(level.name + ": an element does not name a kind of the database");
        if (!LevelLoader::IsLegalAngle(d.angle)) broken(level.name + ": an illegal angle");
        for (glm::ivec2 c : d.element->fieldElement.GetGridCells(
                 d.position, LevelLoader::NormalisedAngle(d.angle))) {
            if (c.x < 0 || c.y < 0 || c.x >= level.size.x || c.y >= level.size.y)
                broken(level.name + ": an element is off the board");
            if (!taken.insert({c.x, c.y}).second)
                broken(level.name + ": two elements share a cell");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gridlock::Log::setConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto files = gridlock::fuzz::sections(data, size);
    const std::filesystem::path assets = gridlock::fuzz::freshFolder("assets");
    gridlock::fuzz::writeFile(assets / LevelLoader::kDatabaseFile, files[0]);
    for (std::size_t i = 1; i < files.size(); ++i)
        gridlock::fuzz::writeFile(assets / "levels" / (std::to_string(i) + ".json"), files[i]);

    LevelDatabase database;
    database.levels.resize(1);  // a marker: a refused database must leave it
    if (auto error = LevelLoader::Load(assets, database)) {
        if (error->file.empty() || error->reason.empty()) broken("an error without file or reason");
        if (database.levels.size() != 1 || !database.movableObjects.empty())
            broken("a refused database changed what it was loaded into");
        return 0;
    }
    if (database.levels.empty() || database.movableObjects.empty())
        broken("an accepted database without levels or car kinds");
    for (const Level& level : database.levels) {
        if (level.size.x < 1 || level.size.y < 1 || level.size.x > LevelLoader::kMaxBoardSide ||
            level.size.y > LevelLoader::kMaxBoardSide)
            broken(level.name + ": a board size out of range");
        if (level.movableObjects.empty()) broken(level.name + ": a level without cars");
        std::set<std::pair<int, int>> taken;
        checkPlaced(level, level.movableObjects, database.movableObjects, taken);
        checkPlaced(level, level.obstacles, database.obstacles, taken);
    }
    return 0;
}
