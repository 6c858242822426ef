#pragma once
// The measures of levels as text: one line for the generator, a Markdown table for the
// docs (written by `levels check`).

#include <string>
#include <vector>

#include "game/level/level.h"
#include "level_measures.h"

namespace Kestrel::LevelTools {

std::string MeasuresLine(const Measures& m);
std::string MeasuresTable(const LevelDatabase& db, const std::vector<Measures>& measures);

}  // namespace Kestrel::LevelTools
