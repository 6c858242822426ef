/*
 * Turns finished measures into text without measuring anything itself. MeasuresLine gives one
 * level as a sentence, MeasuresTable gives a whole database as a Markdown page, and both share the
 * small formatters, so a number reads the same in either place. The page has to come out identical
 * for identical input, because the check command compares it with a stored file character by
 * character.
 */
#include "level_table.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace Kestrel::LevelTools {

namespace {

// Rounds to the given number of decimals: 12.34 with one decimal gives "12.3". Text beyond 31
// characters would be cut off by snprintf.
std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A count that stopped early is only a lower bound, so 500 positions then read "over 500".
std::string positions(const Measures& m) {
    return (m.reach.complete ? "" : "over ") + std::to_string(m.reach.positions);
}

std::string deadShare(const Measures& m) {
    const double share = m.DeadShare();
    // A negative share means it was not counted and becomes a dash; 0.125 becomes "12.5 %".
    return share < 0 ? "-" : fixed(share * 100.0, 1) + " %";
}

// "car2 x5, car3 x2" in the database's order of kinds.
template <class Kind, class Data>
std::string kindsOf(const std::vector<Kind>& kinds, const std::vector<Data>& placed) {
    std::string text;
    for (const Kind& kind : kinds) {
        // Kinds are matched by address, not by name, so the placed objects must point into this
        // very vector; a copy of the database's kinds would match nothing.
        const auto count = std::count_if(placed.begin(), placed.end(),
                                         [&](const Data& d) { return d.element == &kind; });
        if (count > 0)
            text += (text.empty() ? "" : ", ") + kind.name + " x" + std::to_string(count);
    }
    return text.empty() ? "-" : text;
}

}  // namespace

std::string MeasuresLine(const Measures& m) {
    std::ostringstream out;
    out << VerdictName(m.judgement.verdict);
    // Without a solution the other fields hold no results, so the line ends after the verdict.
    if (m.Solvable()) {
        out << ": fewest swipes " << m.swipes;
        if (m.judgement.hasGates)
            out << " (" << (m.closedSwipes ? std::to_string(m.closedSwipes) : "none")
                << " with the gates closed)";
        out << ", beyond one per car " << m.repositioning << ", dependency layers " << m.layers
            << ", cars free at the start " << m.freeAtStart << ", reachable positions "
            << positions(m) << ", dead ends " << deadShare(m) << ", difficulty "
            << fixed(m.score, 1);
    }
    return out.str();
}

std::string MeasuresTable(const LevelDatabase& db, const std::vector<Measures>& measures) {
    std::ostringstream out;
    // This text is part of what is compared, so changing a word here, or a weight in Score, means
    // the stored page must be written anew.
    out << "# Levels\n\n"
           "The shipped levels in play order, measured by the level tools. This page is written "
           "by\n"
           "`levels check --write-table docs/levels.md` and checked by `levels check` in the test\n"
           "suite: change a level, then write it anew.\n\n"
           "- Fewest swipes: with each swipe timed to the gates it meets; Gates closed: with "
           "every\n"
           "  gate a wall (a dash when the level has none).\n"
           "- Beyond one per car: swipes that move a car aside instead of off the board.\n"
           "- Layers: rounds of the best solution, a swipe going one round after the last earlier\n"
           "  swipe whose cells it touches.\n"
           "- Free at start: cars that can leave with their first swipe.\n"
           "- Positions: reachable positions (the start and the empty board included), counted up\n"
           "  to a limit; Dead ends: the share of them from which the board cannot be cleared.\n"
           "- Difficulty: fewest swipes + 2 x beyond one per car + layers - free at start / 2 +\n"
           "  10 x dead-end share (taken as 0 where not counted).\n\n";
    out << "| Level | Board | Cars | Obstacles | Verdict | Fewest swipes | Gates closed | Beyond "
           "one "
           "per car | Layers | Free at start | Positions | Dead ends | Difficulty |\n"
        << "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";
    // Measures and levels are paired by index, so both must be in play order; the shorter list
    // ends the table.
    for (std::size_t i = 0; i < measures.size() && i < db.levels.size(); ++i) {
        const Level& level = db.levels[i];
        const Measures& m = measures[i];
        out << "| " << i + 1 << " | " << level.size.x << " x " << level.size.y << " | "
            << kindsOf(db.movableObjects, level.movableObjects) << " | "
            << kindsOf(db.obstacles, level.obstacles) << " | " << VerdictName(m.judgement.verdict)
            << " | ";
        if (m.Solvable()) {
            out << m.swipes << " | "
                << (m.judgement.hasGates
                        ? (m.closedSwipes ? std::to_string(m.closedSwipes) : "none")
                        : "-")
                << " | " << m.repositioning << " | " << m.layers << " | " << m.freeAtStart << " | "
                << positions(m) << " | " << deadShare(m) << " | " << fixed(m.score, 1) << " |\n";
        } else {
            // Keeps the row at 13 cells: five are written above, and these eight hold dashes
            // except for the free cars, which are counted for unsolved levels too.
            out << "- | - | - | - | " << m.freeAtStart << " | - | - | - |\n";
        }
    }
    return out.str();
}

}  // namespace Kestrel::LevelTools
