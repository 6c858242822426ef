/*
 * Checks how GetLevel picks from lists of different sizes and how kind lookups treat a bad index.
 * Below 50 levels the index decides; larger lists are drawn from at random.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/level/level.h"
#include "platform/core/random.h"

namespace Kestrel {
namespace {

LevelDatabase databaseWith(int levels) {
    LevelDatabase db;
    db.levels.resize(static_cast<std::size_t>(levels));
    db.obstacles.resize(2);
    return db;
}

// Holds only for a pointer into db.levels, so a null result has to be ruled out first.
int indexOf(const LevelDatabase& db, const Level* l) {
    return static_cast<int>(l - db.levels.data());
}

TEST(LevelDatabase, SmallDatabasesReturnTheAskedLevel) {
    LevelDatabase db = databaseWith(49);
    EXPECT_EQ(indexOf(db, db.GetLevel(0)), 0);
    EXPECT_EQ(indexOf(db, db.GetLevel(48)), 48);
    EXPECT_EQ(db.GetLevel(49), nullptr);
    EXPECT_EQ(db.GetLevel(-1), nullptr);
}

TEST(LevelDatabase, LargeDatabasesDrawFrom51To149WhateverTheIndex) {
    gridlock::Random::global().setSeed(3);
    LevelDatabase db = databaseWith(150);
    std::set<int> drawn;
    // There are 99 values from 51 to 149, so 3000 draws give each about 30 chances to turn up, and
    // the fixed seed makes the run repeatable.
    for (int i = 0; i < 3000; ++i) {
        int got = indexOf(db, db.GetLevel(i % 2 == 0 ? 0 : 149));
        ASSERT_GE(got, 51);
        ASSERT_LE(got, 149);
        drawn.insert(got);
    }
    EXPECT_EQ(drawn.size(), 99u);
}

TEST(LevelDatabase, MidSizedDatabasesStayInsideTheList) {
    // Counts around 51, where the usual draw range starts at or past the end of the list.
    for (int count : {50, 51, 52, 100}) {
        LevelDatabase db = databaseWith(count);
        for (int i = 0; i < 200; ++i) {
            const Level* l = db.GetLevel(7);
            ASSERT_NE(l, nullptr);
            ASSERT_LT(indexOf(db, l), count);
        }
    }
}

TEST(LevelDatabase, KindLookupsOutsideTheListGiveNothing) {
    LevelDatabase db = databaseWith(1);
    EXPECT_EQ(db.GetObstacle(-1), nullptr);
    EXPECT_EQ(db.GetObstacle(db.ObstaclesCount()), nullptr);
    EXPECT_NE(db.GetObstacle(1), nullptr);
    EXPECT_EQ(db.GetMovableObject(0), nullptr);
}

}  // namespace
}  // namespace Kestrel
