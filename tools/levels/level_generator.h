#pragma once
// A search for puzzles: start from cars laid in locks (rings of four cars that hold each
// other in, with stoppers behind them), build more locks, then climb: move, shift, turn or
// swap one car or obstacle at a time, or lay four cars down again as a lock, and keep the
// change when the level stays solvable and gets no easier. Reproducible: the same options
// and seed give the same level.

#include <cstdint>
#include <optional>
#include <string>

#include "game/level/level.h"

namespace Kestrel::LevelTools {

struct GeneratorOptions {
    int width = 6, height = 8;
    int cars = 8;                                        // all cars, of which
    int longCars = 1;                                    // 3 cells long
    int buses = 0;                                       // 4 cells long
    int cones = 5, barriers = 0, blocks = 0, gates = 0;  // stoppers for the locks
    int minSwipes = 10;
    int minRepositioning = 0;   // swipes beyond one per car
    bool gateShortcut = false;  // an open gate must save swipes
    int steps = 4000;           // changes tried in one climb
    int restarts = 8;           // climbs from a fresh layout, until one meets the minimums
    std::uint64_t seed = 1;
};

// The level found, or nothing when no solvable layout was met. `reached` tells whether it
// meets the minimums.
struct Generated {
    Level level;
    bool reached = false;
};
std::optional<Generated> Generate(const LevelDatabase& kinds, const GeneratorOptions& options,
                                  std::string& error);

// The level as the JSON text of a level file.
std::string LevelJson(const Level& level);

}  // namespace Kestrel::LevelTools
