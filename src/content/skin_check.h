#pragma once
// Every car kind needs a template in every car skin and every obstacle kind one in every
// environment skin: the board would leave a kind without one off, with only a pool error.
// Checked when the game starts and by the level tools.

#include <vector>

#include "game/level/content_error.h"
#include "game/level/level.h"

namespace Kestrel::Content {

std::vector<ContentError> CheckSkinTemplates(const LevelDatabase& database);

}  // namespace Kestrel::Content
