#pragma once
// Every car kind needs a template in every car skin and every obstacle kind one in every
// environment skin: the board would leave a kind without one off, with only a pool error.
// Checked when the game starts and by the level tools. Car skins build a template for every
// car kind of the database up to the skins' last shop index; environment skins have one
// obstacle template per obstacle look they were made with.

#include <vector>

#include "content/templates/store_templates.h"
#include "game/level/content_error.h"
#include "game/level/level.h"

namespace Kestrel::Content {

// Against the skins built for the database.
std::vector<ContentError> CheckSkinTemplates(const LevelDatabase& database);
std::vector<ContentError> CheckSkinTemplates(const LevelDatabase& database,
                                             const StoreTemplates& skins);

}  // namespace Kestrel::Content
