#pragma once
// Reads the level database and its levels from the assets folder and checks them: every
// kind a level names exists, sizes and positions are on the board, angles are legal and no
// two elements share a cell. File shapes are described in assets/README.md.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/level/content_error.h"
#include "game/level/level.h"

namespace Kestrel {

class LevelLoader {
  public:
    static constexpr const char* kDatabaseFile = "levels/database.json";
    static constexpr int kMaxBoardSide = 30;

    // Fills database from <assets>/levels/database.json; on an error the database is left
    // as it was. Load gives the first fault, LoadAll every fault of every level (a level
    // file that cannot be read stops only that level).
    static std::optional<ContentError> Load(const std::filesystem::path& assets,
                                            LevelDatabase& database);
    static std::vector<ContentError> LoadAll(const std::filesystem::path& assets,
                                             LevelDatabase& database);

    // A database of 50 to 149 levels plays every level at random: worth a warning.
    static std::optional<std::string> CountWarning(const LevelDatabase& database);

    // The legal angles; -90, -180 and -270 place like 270, 180 and 90.
    static bool IsLegalAngle(int angle);
    // The same angle in 0, 90, 180, 270.
    static int NormalisedAngle(int angle);
};

}  // namespace Kestrel
