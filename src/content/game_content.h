#pragma once
// The authored data the game scene runs on: the level database with its levels, and the
// tuning. Read once at start; a file that is missing or wrong stops the start with the file,
// the field and the reason.

#include <filesystem>
#include <memory>

#include "game/level/game_configurations.h"
#include "game/level/level.h"
#include "platform/io/result.h"

namespace Kestrel::Content {

struct GameContent {
    std::shared_ptr<const LevelDatabase> levelDatabase;
    std::shared_ptr<const GameConfigurations> gameConfigurations;
};

gridlock::Result<GameContent> LoadGameContent(const std::filesystem::path& assets);

}  // namespace Kestrel::Content
