// The level tools: the measures of a level, and the generator's puzzles (reproducible from
// a seed, meeting the minimums asked for).

#include <gtest/gtest.h>

#include "game/level/level_loader.h"
#include "game/level/level_solver.h"
#include "level_generator.h"
#include "level_measures.h"
#include "level_table.h"
#include "platform/core/asset_folder.h"

namespace Kestrel::LevelTools {
namespace {

// The database is loaded once, on first use, and stays for the rest of the run. That matters
// because cars point into it. The check is an EXPECT since the lambda returns a value, which an
// ASSERT does not allow.
const LevelDatabase& Kinds() {
    static const LevelDatabase db = [] {
        LevelDatabase d;
        auto error = LevelLoader::Load(gridlock::AssetFolder::root(), d);
        EXPECT_FALSE(error) << error->message();
        return d;
    }();
    return db;
}

// Picks the kind by its length along y; if several kinds share a length, the last one is taken.
// The car keeps a pointer to the kind, not a copy.
MovableObjectData Car(int length, int x, int y, int angle) {
    MovableObjectData d;
    for (const MovableObject& k : Kinds().movableObjects)
        if (k.Size().y == length) d.element = &k;
    d.position = {x, y};
    d.angle = angle;
    return d;
}

TEST(LevelMeasures, LayersFreeCarsAndRepositioningOfASmallChain) {
    // The vertical car in column 0 waits for one of the horizontal cars above and below it;
    // both of those are free.
    Level level;
    level.size = {4, 5};
    level.movableObjects = {Car(2, 0, 0, 270), Car(2, 0, 1, 0), Car(2, 1, 3, 90)};
    const Measures m = Measure(level);
    ASSERT_TRUE(m.Solvable());
    // Three cars leave in three swipes, one each. Repositioning counts the swipes beyond one per
    // car, so here it is 3 - 3 = 0.
    EXPECT_EQ(m.swipes, 3);
    EXPECT_EQ(m.repositioning, 0);
    EXPECT_EQ(m.freeAtStart, 2) << "the row-0 car and the row-3 car";
    EXPECT_TRUE(m.reach.complete);
    EXPECT_EQ(m.DeadShare(), 0.0);
    EXPECT_GE(m.layers, 2);
    EXPECT_LE(m.layers, 3);
    EXPECT_NE(MeasuresLine(m).find("fewest swipes 3"), std::string::npos) << MeasuresLine(m);
}

TEST(LevelGenerator, TheSameSeedGivesTheSameLevel) {
    GeneratorOptions o;
    o.width = 6;
    o.height = 7;
    o.cars = 7;
    o.longCars = 1;
    o.cones = 3;
    o.minSwipes = 8;
    o.steps = 300;
    std::string error;
    o.seed = 11;
    auto a = Generate(Kinds(), o, error);
    auto b = Generate(Kinds(), o, error);
    // Only the seed changes for the third level, so any difference from the first two comes from
    // it.
    o.seed = 12;
    auto c = Generate(Kinds(), o, error);
    ASSERT_TRUE(a && b && c) << error;
    // Levels are compared through their JSON text, which covers whatever that text holds in one
    // check.
    EXPECT_EQ(LevelJson(a->level), LevelJson(b->level));
    EXPECT_NE(LevelJson(a->level), LevelJson(c->level));
}

TEST(LevelGenerator, MakesAPuzzleThatNeedsCarsMovedAside) {
    GeneratorOptions o;
    o.width = 7;
    o.height = 8;
    o.cars = 9;
    o.longCars = 1;
    o.cones = 6;
    // Nine cars need at least 9 swipes, so asking for 2 repositioning swipes means 9 + 2 = 11 in
    // total.
    o.minSwipes = 11;
    o.minRepositioning = 2;
    o.steps = 4000;
    o.seed = 1;
    std::string error;
    auto found = Generate(Kinds(), o, error);
    ASSERT_TRUE(found) << error;
    EXPECT_TRUE(found->reached);
    const Level& level = found->level;
    EXPECT_EQ(level.size, glm::ivec2(7, 8));
    EXPECT_EQ(level.movableObjects.size(), 9u);
    EXPECT_EQ(level.obstacles.size(), 6u);
    // Solves the finished level afresh instead of relying on the generator's own report that the
    // minimums were reached.
    const LevelSolver::Result r = LevelSolver::Solve(level);
    ASSERT_EQ(r.verdict, LevelSolver::Verdict::Solved);
    EXPECT_GE(r.solution.Swipes(), 11);
    EXPECT_GE(r.solution.Swipes() - 9, 2);
}

// The copy takes over only the cars, so there is no obstacle kind from which to make the two
// cones. The generator must refuse with a message and not return a level without them.
TEST(LevelGenerator, RefusesKindsTheDatabaseLacks) {
    LevelDatabase onlyCars;
    onlyCars.movableObjects = Kinds().movableObjects;
    GeneratorOptions o;
    o.cones = 2;
    std::string error;
    EXPECT_FALSE(Generate(onlyCars, o, error));
    EXPECT_EQ(error, "the database lacks a kind the options ask for");
}

}  // namespace
}  // namespace Kestrel::LevelTools
