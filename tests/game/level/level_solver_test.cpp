#include <unistd.h>

#include <gtest/gtest.h>

#include "content_folder.h"
#include "game/level/level_loader.h"
#include "game/level/level_solver.h"
#include "platform/core/random.h"
#include "solver_reference.h"

namespace Kestrel {
namespace {

using testing_support::ContentFolder;
using D = BoardModel::Direction;
using V = LevelSolver::Verdict;
using G = LevelSolver::GateVerdict;

// Loads a one-level database from the level's text.
struct OneLevel {
    ContentFolder folder;
    LevelDatabase db;
    explicit OneLevel(const std::string& level) {
        folder.write("levels/database.json", ContentFolder::database(R"(["l.json"])"));
        folder.write("levels/l.json", level);
        auto error = LevelLoader::Load(folder.root(), db);
        EXPECT_FALSE(error) << error->message();
    }
    const Level& level() const { return db.levels.at(0); }
};

// Plays a solution on the readable rules; true when it clears the board.
bool Clears(const Level& level, const LevelSolver::Solution& s) {
    BoardModel board(level);
    for (const LevelSolver::Move& m : s.moves) {
        BoardModel::Outcome o = board.Swipe(m.car, m.direction, m.gates);
        if (o != BoardModel::Outcome::Moved && o != BoardModel::Outcome::Left) return false;
    }
    return board.Empty();
}

TEST(LevelSolver, AFreeCarLeavesInOneSwipe) {
    OneLevel l(R"({"size":[3,3],"movableObjects":[{"kind":"car2","position":[1,0],"angle":0}]})");
    auto r = LevelSolver::Solve(l.level());
    ASSERT_EQ(r.verdict, V::Solved);
    EXPECT_EQ(r.solution.Swipes(), 1);
}

TEST(LevelSolver, ABlockedCarWaitsForTheBlockerToLeave) {
    // A vertical car in column 0 blocked at both ends; a horizontal car above it in row 0
    // must leave first.
    OneLevel l(R"({"size":[4,4],"movableObjects":[
        {"kind":"car2","position":[0,1],"angle":0},
        {"kind":"car2","position":[0,0],"angle":270}],
      "obstacles":[{"kind":"cone","position":[0,3],"angle":0}]})");
    auto r = LevelSolver::Solve(l.level());
    ASSERT_EQ(r.verdict, V::Solved);
    ASSERT_EQ(r.solution.Swipes(), 2);
    EXPECT_EQ(r.solution.moves[0].car, 1);  // left or right: both are free
    EXPECT_EQ(r.solution.moves[1], (LevelSolver::Move{0, D::PlusZ}));
}

TEST(LevelSolver, ACarThatMustStepAsideCostsASwipeOfItsOwn) {
    // The horizontal car is walled in its row (cones at both ends) and sits over the
    // vertical car's only way out: it slides aside, the vertical car leaves up, and the
    // horizontal car is left for ever: not solvable. With the right cone gone it slides
    // aside once and leaves later: three swipes for two cars, or it leaves at once: two.
    OneLevel walled(R"({"size":[5,4],"movableObjects":[
        {"kind":"car2","position":[1,0],"angle":270},{"kind":"car2","position":[1,1],"angle":0}],
      "obstacles":[{"kind":"cone","position":[0,0],"angle":0},{"kind":"cone","position":[4,0],"angle":0},
                   {"kind":"cone","position":[1,3],"angle":0}]})");
    EXPECT_EQ(LevelSolver::Solve(walled.level()).verdict, V::NotSolvable);
    EXPECT_EQ(LevelSolver::CanClear(walled.level()), V::NotSolvable);

    // A lock of four cars, each held at both ends by a cone or the next car: the
    // horizontal car in row 1 must slide aside (it has one cell of room) before anything
    // can leave. Five swipes for four cars.
    OneLevel lock(R"({"size":[6,5],"movableObjects":[
        {"kind":"car2","position":[1,1],"angle":270},
        {"kind":"car2","position":[1,2],"angle":0},
        {"kind":"car2","position":[4,1],"angle":0},
        {"kind":"car2","position":[3,3],"angle":270}],
      "obstacles":[{"kind":"cone","position":[0,1],"angle":0},{"kind":"cone","position":[1,4],"angle":0},
                   {"kind":"cone","position":[4,0],"angle":0},{"kind":"cone","position":[5,3],"angle":0}]})");
    auto r = LevelSolver::Solve(lock.level());
    ASSERT_EQ(r.verdict, V::Solved);
    EXPECT_TRUE(Clears(lock.level(), r.solution));
    EXPECT_EQ(r.solution.Swipes(), 5);
    EXPECT_EQ(LevelSolver::LowerBound(lock.level()), 5) << "four cars and one lock";
    EXPECT_EQ(testing_support::ReferenceFewestSwipes(lock.level()), 5);
}

TEST(BoardModel, SwipesSlideToTheLastFreeCellOrLeave) {
    // Row 0 holds a horizontal car between a cone and a free run to the right edge; column
    // 3 holds a vertical car under it, walled below.
    OneLevel l(R"({"size":[6,5],"movableObjects":[
        {"kind":"car2","position":[2,0],"angle":270},
        {"kind":"car2","position":[3,2],"angle":0}],
      "obstacles":[{"kind":"cone","position":[0,0],"angle":0},{"kind":"cone","position":[3,4],"angle":0},
                   {"kind":"gate","position":[5,3],"angle":0}]})");
    using O = BoardModel::Outcome;
    using C = glm::ivec2;
    struct Case {
        int car;
        D direction;
        O outcome;
        std::vector<C> cells;  // the car's cells afterwards
    };
    for (const Case& c : std::vector<Case>{
             {0, D::MinusX, O::Moved, {C{1, 0}, C{2, 0}}},  // stops beside the cone
             {1, D::PlusZ, O::Moved, {C{3, 1}, C{3, 2}}},   // stops under the horizontal car
             {1, D::MinusZ, O::Blocked, {C{3, 2}, C{3, 3}}},
             {1, D::PlusX, O::NotAlongItsAxis, {C{3, 2}, C{3, 3}}},
             {0, D::PlusX, O::Left, {}},
         }) {
        BoardModel board(l.level());
        EXPECT_EQ(board.Swipe(c.car, c.direction), c.outcome)
            << c.car << " " << BoardModel::Name(c.direction);
        EXPECT_EQ(board.CarCells(c.car), c.cells) << c.car << " " << BoardModel::Name(c.direction);
    }
    // Once the horizontal car is gone, the vertical one leaves upwards.
    BoardModel board(l.level());
    board.Swipe(0, D::PlusX);
    EXPECT_EQ(board.Swipe(1, D::PlusZ), O::Left);
    EXPECT_TRUE(board.Empty());
    EXPECT_EQ(board.Swipe(1, D::PlusZ), O::Gone);
}

TEST(BoardModel, AGateIsAWallWhileUpAndAnEmptyCellWhileDown) {
    OneLevel l(R"({"size":[1,5],"movableObjects":[{"kind":"car2","position":[0,2],"angle":0}],
      "obstacles":[{"kind":"gate","position":[0,0],"angle":0},{"kind":"cone","position":[0,4],"angle":0}]})");
    BoardModel up(l.level());
    EXPECT_EQ(up.Swipe(0, D::PlusZ, GateUse::Closed), BoardModel::Outcome::Moved);
    EXPECT_EQ(up.CarCells(0), (std::vector<glm::ivec2>{{0, 1}, {0, 2}}));
    BoardModel down(l.level());
    EXPECT_EQ(down.Swipe(0, D::PlusZ, GateUse::Open), BoardModel::Outcome::Left);
}

// The three gate verdicts, each on the board that shows it.
TEST(LevelSolver, GatesGetAThreeWayVerdict) {
    struct Case {
        const char* name;
        std::string level;
        G verdict;
        int timedSwipes;   // the fewest with the gates timed, or -1
        int closedSwipes;  // the fewest with the gates closed, or -1
    };
    const std::vector<Case> cases = {
        // The car's only way out is through the gate: won only by timing it.
        {"only through the gate",
         R"({"size":[1,4],"movableObjects":[{"kind":"car2","position":[0,1],"angle":0}],
            "obstacles":[{"kind":"gate","position":[0,0],"angle":0},{"kind":"cone","position":[0,3],"angle":0}]})",
         G::SolvableOnlyThroughOpenGate, 1, -1},
        // The car leaves the other way: the gate changes nothing.
        {"gate aside",
         R"({"size":[1,4],"movableObjects":[{"kind":"car2","position":[0,1],"angle":0}],
            "obstacles":[{"kind":"gate","position":[0,0],"angle":0}]})",
         G::SolvableWithGatesClosed, 1, 1},
        // Through the open gate the vertical car leaves at once; with it closed the
        // horizontal car in its way must leave first: 2 swipes against 3.
        {"a gate that saves a swipe",
         R"({"size":[3,5],"movableObjects":[{"kind":"car2","position":[1,1],"angle":0},
                                             {"kind":"car2","position":[0,3],"angle":270}],
            "obstacles":[{"kind":"gate","position":[1,0],"angle":0}]})",
         G::SolvableWithGatesClosed, 2, 2},
        // Walled both ways but for the gate and a cone: no way at all.
        {"no way out",
         R"({"size":[1,4],"movableObjects":[{"kind":"car2","position":[0,1],"angle":0}],
            "obstacles":[{"kind":"cone","position":[0,0],"angle":0},{"kind":"cone","position":[0,3],"angle":0}]})",
         G::NotSolvable, -1, -1},
    };
    for (const Case& c : cases) {
        OneLevel l(c.level);
        const LevelSolver::Judgement j = LevelSolver::Judge(l.level());
        EXPECT_EQ(j.verdict, c.verdict) << c.name << ": " << VerdictName(j.verdict);
        EXPECT_EQ(j.timed.verdict == V::Solved ? j.timed.solution.Swipes() : -1, c.timedSwipes)
            << c.name;
        EXPECT_EQ(j.closed.verdict == V::Solved ? j.closed.solution.Swipes() : -1, c.closedSwipes)
            << c.name;
        if (j.timed.verdict == V::Solved) {
            EXPECT_TRUE(Clears(l.level(), j.timed.solution)) << c.name;
        }
        if (j.closed.verdict == V::Solved) {
            EXPECT_TRUE(Clears(l.level(), j.closed.solution)) << c.name;
            for (const LevelSolver::Move& m : j.closed.solution.moves)
                EXPECT_NE(m.gates, GateUse::Open) << c.name;
        }
    }
}

TEST(LevelSolver, ALimitGivesUndecidedNeverNotSolvable) {
    // Nine free cars: more orders than a limit of 5 positions lets the search store.
    std::string cars;
    for (int x = 0; x < 9; ++x)
        cars += std::string(x ? "," : "") + R"({"kind":"car2","position":[)" + std::to_string(x) +
                R"(,1],"angle":0})";
    OneLevel l(R"({"size":[9,4],"movableObjects":[)" + cars + "]}");
    LevelSolver::Limits tiny;
    tiny.positions = 5;
    EXPECT_EQ(LevelSolver::Solve(l.level(), GateRule::Timed, tiny).verdict, V::Undecided);
    EXPECT_EQ(LevelSolver::CanClear(l.level(), GateRule::Timed, tiny), V::Undecided);
    EXPECT_EQ(LevelSolver::Judge(l.level(), tiny).verdict, G::Undecided);
    const LevelSolver::Reach reach = LevelSolver::Explore(l.level(), GateRule::Timed, tiny);
    EXPECT_FALSE(reach.complete);
    LevelSolver::Limits noRoom;
    noRoom.bytes = 1;
    EXPECT_EQ(LevelSolver::Solve(l.level(), GateRule::Timed, noRoom).verdict, V::Undecided);
    // With room enough the same level is solved, one swipe a car.
    EXPECT_EQ(LevelSolver::Solve(l.level()).solution.Swipes(), 9);
}

// Random small boards, dense with cars and cones: the guided search finds exactly the
// fewest swipes of the plain breadth-first search, and its solutions play out.
TEST(LevelSolver, AgreesWithAPlainSearchOnRandomBoards) {
    gridlock::Random rng(7);
    int solvable = 0;
    for (int round = 0; round < 150; ++round) {
        const int w = rng.range(4, 7), h = rng.range(4, 7);
        std::string cars, cones;
        std::vector<bool> taken(static_cast<std::size_t>(w * h), false);
        auto place = [&](std::string& list, const char* kind, int length) {
            for (int attempt = 0; attempt < 50; ++attempt) {
                const int angle = rng.range(0, 4) * 90;
                const int x = rng.range(0, w), y = rng.range(0, h);
                std::vector<glm::ivec2> cells;
                for (int j = 0; j < length; ++j)
                    cells.push_back(angle == 0     ? glm::ivec2(x, y + j)
                                    : angle == 90  ? glm::ivec2(x - j, y)
                                    : angle == 180 ? glm::ivec2(x, y - j)
                                                   : glm::ivec2(x + j, y));
                bool fits = true;
                for (glm::ivec2 c : cells)
                    fits = fits && c.x >= 0 && c.y >= 0 && c.x < w && c.y < h &&
                           !taken[static_cast<std::size_t>(c.y * w + c.x)];
                if (!fits) continue;
                for (glm::ivec2 c : cells)
                    taken[static_cast<std::size_t>(c.y * w + c.x)] = true;
                list += std::string(list.empty() ? "" : ",") + R"({"kind":")" + kind +
                        R"(","position":[)" + std::to_string(x) + "," + std::to_string(y) +
                        R"(],"angle":)" + std::to_string(angle) + "}";
                return;
            }
        };
        for (int i = rng.range(0, 4); i > 0; --i)
            place(cones, "cone", 1);
        for (int i = rng.range(3, 8); i > 0; --i)
            place(cars, i % 3 ? "car2" : "car3", i % 3 ? 2 : 3);
        const std::string text = R"({"size":[)" + std::to_string(w) + "," + std::to_string(h) +
                                 R"(],"movableObjects":[)" + cars + R"(],"obstacles":[)" + cones +
                                 "]}";
        OneLevel l(text);
        const std::optional<int> fewest = testing_support::ReferenceFewestSwipes(l.level());
        const LevelSolver::Result r = LevelSolver::Solve(l.level(), GateRule::Closed);
        ASSERT_NE(r.verdict, V::Undecided) << text;
        ASSERT_EQ(r.verdict == V::Solved, fewest.has_value()) << text;
        EXPECT_EQ(LevelSolver::CanClear(l.level(), GateRule::Closed), r.verdict) << text;
        if (!fewest) continue;
        ++solvable;
        EXPECT_EQ(r.solution.Swipes(), *fewest) << text;
        EXPECT_TRUE(Clears(l.level(), r.solution)) << text;
    }
    // The boards are worth their time: many can be cleared.
    EXPECT_GT(solvable, 50);
}

TEST(LevelSolver, ExploreCountsEveryPositionAndTheDeadEnds) {
    // One car in a column of 4 with a cone at the bottom: it stands at rows 1-2, can slide
    // down to rows... no: the cone is right below it, so it can only leave up: two positions.
    OneLevel one(R"({"size":[1,4],"movableObjects":[{"kind":"car2","position":[0,1],"angle":0}],
      "obstacles":[{"kind":"cone","position":[0,3],"angle":0}]})");
    LevelSolver::Reach r = LevelSolver::Explore(one.level());
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.positions, 2u);
    EXPECT_EQ(r.deadEnds, 0u);

    // The walled horizontal car: it and the vertical car can reach 4 positions (start; the
    // horizontal slid right; then the vertical gone; the horizontal slid back left with
    // the vertical gone) and none of them clears the board.
    OneLevel walled(R"({"size":[5,4],"movableObjects":[
        {"kind":"car2","position":[1,0],"angle":270},{"kind":"car2","position":[1,1],"angle":0}],
      "obstacles":[{"kind":"cone","position":[0,0],"angle":0},{"kind":"cone","position":[4,0],"angle":0},
                   {"kind":"cone","position":[1,3],"angle":0}]})");
    r = LevelSolver::Explore(walled.level());
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.positions, 4u);
    EXPECT_EQ(r.deadEnds, 4u);
}

}  // namespace
}  // namespace Kestrel
