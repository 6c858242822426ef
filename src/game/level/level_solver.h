#pragma once
// The solver: the fewest swipes that clear a level and one solution that takes them, the
// positions a level can reach, and whether a position can still be cleared. The search is
// guided by a lower bound that never overcounts (search_board.h), keeps each position as a
// few packed words, and stops at a limit on positions and on memory; a search stopped by a
// limit says "undecided", never "not solvable".

#include <cstddef>
#include <vector>

#include "game/level/board_model.h"
#include "game/level/level.h"
#include "game/level/search_board.h"

namespace Kestrel {

// Where a search stops and says "undecided".
struct SolverLimits {
    std::size_t positions = 5'000'000;
    std::size_t bytes = std::size_t{768} << 20;
};

class LevelSolver {
  public:
    using Direction = BoardModel::Direction;

    struct Move {
        int car = 0;  // index in the level's movableObjects
        Direction direction = Direction::PlusZ;
        GateUse gates = GateUse::Any;  // what the gates on its way must be when it is played
        bool operator==(const Move&) const = default;
    };

    struct Solution {
        std::vector<Move> moves;
        int Swipes() const { return static_cast<int>(moves.size()); }
    };

    using Limits = SolverLimits;

    enum class Verdict { Solved, NotSolvable, Undecided };

    struct Result {
        Verdict verdict = Verdict::Undecided;
        Solution solution;          // the fewest swipes, when solved
        std::size_t positions = 0;  // positions the search stored
        std::size_t peakBytes = 0;  // memory the search held at its largest
    };

    // The fewest swipes. GateRule::Timed lets each swipe wait for the gates it needs.
    static Result Solve(const Level& level, GateRule rule = GateRule::Timed, Limits limits = {});

    // Whether the board can be cleared at all (any solution, found greedily).
    static Verdict CanClear(const Level& level, GateRule rule = GateRule::Timed,
                            Limits limits = {});

    struct Reach {
        bool complete = false;      // false: the limit was hit and the counts are partial
        std::size_t positions = 0;  // reachable positions, the start and the empty board included
        std::size_t deadEnds = 0;   // of those, the ones from which the board cannot be cleared
        int fewestCarsLeft = 0;     // the fewest cars on the board in any position met
        std::size_t peakBytes = 0;
    };
    static Reach Explore(const Level& level, GateRule rule = GateRule::Timed, Limits limits = {});

    // The lower bound on the swipes from the start: the cars, plus one for each lock of cars
    // that block each other; -1 when some car can never leave.
    static int LowerBound(const Level& level, GateRule rule = GateRule::Timed);

    // For a level with moving gates, whether it is won with the gates closed (a player may
    // still save swipes by timing them), only by driving through an open gate, or not at
    // all. A level without gates is judged as if its gates were closed.
    enum class GateVerdict {
        SolvableWithGatesClosed,
        SolvableOnlyThroughOpenGate,
        NotSolvable,
        Undecided
    };
    struct Judgement {
        GateVerdict verdict = GateVerdict::Undecided;
        Result closed;  // every gate a wall
        Result timed;   // each swipe picks its gates: the fewest a player can do
        bool hasGates = false;
    };
    static Judgement Judge(const Level& level, Limits limits = {});
};

const char* VerdictName(LevelSolver::GateVerdict verdict);

}  // namespace Kestrel
