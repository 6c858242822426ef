/*
 * Rates one level in numbers. Measure takes the solver's verdict first, and for a solvable level
 * replays the best timed solution on a board of its own to find the layers, then explores the
 * reachable positions. Score reads the fields filled before it, so it has to run last.
 */
#include "level_measures.h"

#include <algorithm>

#include "game/level/board_model.h"

namespace Kestrel::LevelTools {

double Measures::DeadShare() const {
    // An exploration cut short gives no true share, and zero positions would divide by zero; -1
    // marks both.
    if (!reach.complete || reach.positions == 0) return -1.0;
    return static_cast<double>(reach.deadEnds) / static_cast<double>(reach.positions);
}

int FreeAtStart(const Level& level) {
    int count = 0;
    BoardModel start(level);
    for (int car = 0; car < start.CarCount(); ++car) {
        for (BoardModel::Direction d : start.Directions(car)) {
            // A swipe changes the board, so each try gets a fresh one. Gates count as open here.
            BoardModel trial(level);
            if (trial.Swipe(car, d, GateUse::Open) == BoardModel::Outcome::Left) {
                ++count;
                // One way out is enough; a car that can leave in two directions still counts once.
                break;
            }
        }
    }
    return count;
}

int DependencyLayers(const Level& level, const LevelSolver::Solution& solution) {
    BoardModel board(level);
    const glm::ivec2 size = level.size;
    auto inside = [&](glm::ivec2 c) {
        return c.x >= 0 && c.y >= 0 && c.x < size.x && c.y < size.y;
    };
    std::vector<int> lastRound(static_cast<std::size_t>(size.x * size.y), 0);
    auto at = [&](glm::ivec2 c) -> int& {
        return lastRound[static_cast<std::size_t>(c.y * size.x + c.x)];
    };
    int layers = 0;
    for (const LevelSolver::Move& move : solution.moves) {
        const std::vector<glm::ivec2> before = board.CarCells(move.car);
        // A solution that doesn't fit the board ends the replay, and the layers found so far are
        // returned.
        if (before.empty()) break;
        const BoardModel::Outcome outcome = board.Swipe(move.car, move.direction, move.gates);
        if (outcome != BoardModel::Outcome::Moved && outcome != BoardModel::Outcome::Left) break;
        const std::vector<glm::ivec2> after = board.CarCells(move.car);
        const glm::ivec2 step = BoardModel::GridStep(move.direction);
        // Every cell the car covered on its way, until it stopped or was off the board.
        std::vector<glm::ivec2> touched;
        for (int k = 0;; ++k) {
            bool any = false;
            for (glm::ivec2 c : before) {
                const glm::ivec2 cell = c + step * k;
                if (!inside(cell)) continue;
                any = true;
                touched.push_back(cell);
            }
            if (!any) break;
            // Tested after the cells are stored, so the stopping place counts as touched too.
            if (!after.empty() && before[0] + step * k == after[0]) break;
        }
        // If the first swipe marks its cells 1, a second crossing one of them gets round 2, while
        // a third on unmarked cells gets round 1 again.
        int round = 1;
        for (glm::ivec2 c : touched)
            round = std::max(round, at(c) + 1);
        for (glm::ivec2 c : touched)
            at(c) = std::max(at(c), round);
        layers = std::max(layers, round);
    }
    return layers;
}

double Score(const Measures& m) {
    const double dead = std::max(0.0, m.DeadShare());
    // With 12 swipes, 4 repositioning, 5 layers, 2 free cars and a dead share of 0.3: 12 + 8 + 5 -
    // 1 + 3 = 27.
    return m.swipes + 2.0 * m.repositioning + m.layers - 0.5 * m.freeAtStart + 10.0 * dead;
}

Measures Measure(const Level& level, const MeasureLimits& limits) {
    Measures m;
    m.cars = static_cast<int>(level.movableObjects.size());
    m.judgement = LevelSolver::Judge(level, limits.solve);
    m.freeAtStart = FreeAtStart(level);
    // An unsolvable or undecided level keeps zeros in the fields below, but its free cars are
    // already counted.
    if (!m.Solvable()) return m;
    const LevelSolver::Solution& best = m.judgement.timed.solution;
    m.swipes = best.Swipes();
    m.closedSwipes = m.judgement.closed.verdict == LevelSolver::Verdict::Solved
                         ? m.judgement.closed.solution.Swipes()
                         : 0;
    m.repositioning = m.swipes - m.cars;
    m.layers = DependencyLayers(level, best);
    LevelSolver::Limits explore = limits.solve;
    explore.positions = limits.explorePositions;
    m.reach = LevelSolver::Explore(level, GateRule::Timed, explore);
    m.score = Score(m);
    return m;
}

}  // namespace Kestrel::LevelTools
