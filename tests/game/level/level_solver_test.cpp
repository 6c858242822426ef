#include <unistd.h>

#include <gtest/gtest.h>

#include "content_folder.h"
#include "game/level/level_loader.h"
#include "game/level/level_solver.h"

namespace Kestrel {
namespace {

using testing_support::ContentFolder;
using D = BoardModel::Direction;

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

TEST(LevelSolver, AFreeCarLeavesInOneSwipe) {
    OneLevel l(R"({"size":[3,3],"movableObjects":[{"kind":"car2","position":[1,0],"angle":0}]})");
    auto s = LevelSolver::Solve(l.level());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Swipes(), 1);
}

TEST(LevelSolver, ABlockedCarWaitsForTheBlockerToLeave) {
    // A vertical car in column 0 blocked at both ends; a horizontal car above it in row 0
    // must leave first.
    OneLevel l(R"({"size":[4,4],"movableObjects":[
        {"kind":"car2","position":[0,1],"angle":0},
        {"kind":"car2","position":[0,0],"angle":270}],
      "obstacles":[{"kind":"cone","position":[0,3],"angle":0}]})");
    auto s = LevelSolver::Solve(l.level());
    ASSERT_TRUE(s);
    ASSERT_EQ(s->Swipes(), 2);
    EXPECT_EQ(s->moves[0], (LevelSolver::Move{1, D::PlusX}));
    EXPECT_EQ(s->moves[1], (LevelSolver::Move{0, D::PlusZ}));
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
    using V = glm::ivec2;
    struct Case {
        int car;
        D direction;
        O outcome;
        std::vector<V> cells;  // the car's cells afterwards
    };
    for (const Case& c : std::vector<Case>{
             {0, D::MinusX, O::Moved, {V{1, 0}, V{2, 0}}},  // stops beside the cone
             {1, D::PlusZ, O::Moved, {V{3, 1}, V{3, 2}}},   // stops under the horizontal car
             {1, D::MinusZ, O::Blocked, {V{3, 2}, V{3, 3}}},
             {1, D::PlusX, O::NotAlongItsAxis, {V{3, 2}, V{3, 3}}},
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

TEST(LevelSolver, ACarThatCanOnlySlideMakesTheLevelUnsolvable) {
    // The horizontal car cannot leave (cones at both row ends) but can slide left to let
    // the vertical car out upwards; the vertical car is walled below. The horizontal car
    // then stays.
    OneLevel walled(R"({"size":[6,5],"movableObjects":[
        {"kind":"car2","position":[2,0],"angle":270},{"kind":"car2","position":[3,2],"angle":0}],
      "obstacles":[{"kind":"cone","position":[0,0],"angle":0},{"kind":"cone","position":[5,0],"angle":0},
                   {"kind":"cone","position":[3,4],"angle":0}]})");
    EXPECT_FALSE(LevelSolver::Solve(walled.level()));
}

TEST(LevelSolver, SwipesAcrossAMovingObstacleAreNeverUsed) {
    // The only way out for the car crosses the gate: unsolvable.
    OneLevel gated(R"({"size":[1,4],"movableObjects":[{"kind":"car2","position":[0,1],"angle":0}],
      "obstacles":[{"kind":"gate","position":[0,0],"angle":0},{"kind":"cone","position":[0,3],"angle":0}]})");
    EXPECT_FALSE(LevelSolver::Solve(gated.level()));
    // A static cone in the same place blocks too, but a car that slides away from it is fine.
    OneLevel open(R"({"size":[1,4],"movableObjects":[{"kind":"car2","position":[0,1],"angle":0}],
      "obstacles":[{"kind":"gate","position":[0,0],"angle":0}]})");
    auto s = LevelSolver::Solve(open.level());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->moves, (std::vector<LevelSolver::Move>{{0, D::MinusZ}}));
}

TEST(LevelSolver, StateLimitIsReportedAsExhausted) {
    OneLevel l(R"({"size":[3,3],"movableObjects":[{"kind":"car2","position":[1,1],"angle":0}]})");
    bool exhausted = false;
    EXPECT_FALSE(LevelSolver::Solve(l.level(), 1, &exhausted));
    EXPECT_TRUE(exhausted);
}

}  // namespace
}  // namespace Kestrel
