#pragma once
// What makes a level hard, measured: the fewest swipes (with the gates timed, and with the
// gates closed), the swipes beyond one per car, the dependency layers of the best solution,
// the cars free at the start, the reachable positions and the share of them that are dead
// ends, and one difficulty score over all of these.

#include <cstddef>
#include <string>

#include "game/level/level.h"
#include "game/level/level_solver.h"

namespace Kestrel::LevelTools {

struct Measures {
    LevelSolver::Judgement judgement;
    int cars = 0;
    int swipes = 0;         // the fewest, gates timed
    int closedSwipes = 0;   // the fewest with every gate closed; 0 when that cannot be done
    int repositioning = 0;  // swipes - cars
    int layers = 0;
    int freeAtStart = 0;
    LevelSolver::Reach reach;
    double score = 0.0;

    bool Solvable() const {
        return judgement.verdict == LevelSolver::GateVerdict::SolvableWithGatesClosed ||
               judgement.verdict == LevelSolver::GateVerdict::SolvableOnlyThroughOpenGate;
    }
    // The share of reachable positions that are dead ends; negative when not counted.
    double DeadShare() const;
};

struct MeasureLimits {
    LevelSolver::Limits solve;
    // Positions counted for the dead-end share; a bigger space is reported as "more than".
    std::size_t explorePositions = 100'000;
};

Measures Measure(const Level& level, const MeasureLimits& limits = {});

// Cars that can leave the board with their first swipe.
int FreeAtStart(const Level& level);

// Rounds of the solution's swipes: a swipe goes in the round after the last earlier swipe
// whose cells it touches (where a car was, went or passed).
int DependencyLayers(const Level& level, const LevelSolver::Solution& solution);

// The difficulty score: the fewest swipes, with the repositioning swipes, the layers and the
// dead-end share adding to it and free cars taking from it.
double Score(const Measures& m);

}  // namespace Kestrel::LevelTools
