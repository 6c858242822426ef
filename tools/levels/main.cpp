// Level tools: `levels check` proves every shipped level and prints the table of measures,
// `levels solve` prints the fewest swipes of one level and a solution, `levels generate`
// searches for a new level of a wanted size, kinds and difficulty.

#include <fstream>
#include <iostream>
#include <sstream>

#include <CLI/CLI.hpp>

#include "content/skin_check.h"
#include "game/level/level_loader.h"
#include "game/level/level_solver.h"
#include "level_generator.h"
#include "level_measures.h"
#include "level_table.h"
#include "platform/core/asset_folder.h"

namespace {

using namespace Kestrel;
using namespace Kestrel::LevelTools;

// Prints every fault the loader returns, not just the first, and succeeds only when there are
// none. Callers stop on false and don't use the database.
bool load(const std::string& assets, LevelDatabase& db) {
    std::vector<ContentError> faults = LevelLoader::LoadAll(assets, db);
    for (const ContentError& f : faults)
        std::cerr << "levels: " << f.message() << "\n";
    return faults.empty();
}

// An empty path means that step is skipped. The position limit starts from the solver's own
// default, so leaving the option out changes nothing.
struct CheckOptions {
    std::size_t positions = LevelSolver::Limits{}.positions;
    std::string writeTable, expectTable;
};

// Returns the exit code: 0 only if loading, skin templates, every level's proof and the optional
// table comparison all succeed. Faults in loading end it at once; later ones only clear ok, so a
// single run reports them all.
int check(const std::string& assets, const CheckOptions& o) {
    LevelDatabase db;
    bool ok = load(assets, db);
    if (!ok) std::cerr << "levels: the levels above have faults\n";
    if (!ok) return 1;
    for (const ContentError& e : Content::CheckSkinTemplates(db)) {
        std::cerr << "levels: " << e.message() << "\n";
        ok = false;
    }
    // A warning only: it is printed but leaves ok, and so the exit code, as it was.
    if (auto warning = LevelLoader::CountWarning(db))
        std::cerr << "levels: warning: " << *warning << "\n";
    MeasureLimits limits;
    // Only the solving limit follows the option. The exploration behind the dead-end share keeps
    // its own default of 100,000 positions, so raising this one doesn't change that count.
    limits.solve.positions = o.positions;
    std::vector<Measures> all;
    int proven = 0;
    for (const Level& level : db.levels) {
        all.push_back(Measure(level, limits));
        // This reference is good only until the next push_back, which may move the vector's
        // elements.
        const Measures& m = all.back();
        if (m.Solvable()) {
            ++proven;
        } else {
            // An undecided level fails here as well as an unsolvable one, since neither is proven;
            // a higher --positions may settle the former.
            ok = false;
            std::cerr << "levels: " << level.name << ": " << VerdictName(m.judgement.verdict)
                      << "\n";
        }
    }
    const std::string table = MeasuresTable(db, all);
    std::cout << table;
    std::cout << proven << " of " << db.levels.size() << " levels proven solvable\n";
    if (!o.writeTable.empty()) {
        // The temporary stream closes at the end of this statement, so when both options name the
        // same file, the comparison below reads the table just written.
        std::ofstream(o.writeTable) << table;
    }
    if (!o.expectTable.empty()) {
        std::ifstream in(o.expectTable);
        std::stringstream text;
        // A file that can't be opened leaves the text empty, which differs from the table and so
        // fails the comparison.
        text << in.rdbuf();
        if (text.str() != table) {
            std::cerr << "levels: " << o.expectTable
                      << " is not the table of the levels as they are; write it anew with `levels "
                         "check --write-table "
                      << o.expectTable << "`\n";
            ok = false;
        }
    }
    return ok ? 0 : 1;
}

// Judges one level and prints its best timed solution as a list of swipes. Returns 0 only when the
// timed search solved it; the result with the gates closed is printed but doesn't affect the exit
// code.
int solve(const std::string& assets, int index, std::size_t positions) {
    LevelDatabase db;
    if (!load(assets, db)) return 1;
    // The index counts from 1, so 0 and negative numbers are refused before it is turned into a
    // vector index below: level 1 is element 0.
    if (index < 1 || index > db.LevelsCount()) {
        std::cerr << "levels: there is no level " << index << " (the database has levels 1 to "
                  << db.LevelsCount() << ")\n";
        return 1;
    }
    LevelSolver::Limits limits;
    limits.positions = positions;
    const Level& level = db.levels[static_cast<std::size_t>(index - 1)];
    const LevelSolver::Judgement j = LevelSolver::Judge(level, limits);
    std::cout << level.name << ": " << VerdictName(j.verdict);
    const LevelSolver::Result& best = j.timed;
    if (best.verdict == LevelSolver::Verdict::Solved) {
        std::cout << ", fewest swipes " << best.solution.Swipes();
        if (j.hasGates && j.closed.verdict == LevelSolver::Verdict::Solved)
            std::cout << " (" << j.closed.solution.Swipes() << " with the gates closed)";
    }
    std::cout << "\n";
    // Either search can run out of positions by itself, so this line may follow a solved timed
    // result when only the search with closed gates was cut short.
    if (best.verdict == LevelSolver::Verdict::Undecided ||
        j.closed.verdict == LevelSolver::Verdict::Undecided)
        std::cout << "the search stopped at its limit of " << positions
                  << " positions; --positions raises it\n";
    for (const LevelSolver::Move& m : best.solution.moves) {
        std::cout << "car " << m.car << " " << BoardModel::Name(m.direction);
        // A swipe is marked only when its gate state is Closed or Open; any other value prints
        // just the car and direction.
        if (m.gates == GateUse::Closed) std::cout << " (gates up)";
        if (m.gates == GateUse::Open) std::cout << " (gates down)";
        std::cout << "\n";
    }
    // Adding 1023 before dividing rounds up to whole KiB: 1 byte gives 1, 2048 bytes give 2, and
    // 2049 give 3.
    std::cout << "lower bound at the start " << LevelSolver::LowerBound(level) << ", "
              << best.positions << " positions searched, " << (best.peakBytes + 1023) / 1024
              << " KiB at most\n";
    return best.verdict == LevelSolver::Verdict::Solved ? 0 : 1;
}

// Searches for a level and writes it to a file or to standard output. A level short of the
// minimums is still written, but the exit code is then 1, so a script must check the code and not
// just whether there is output.
int generate(const std::string& assets, const GeneratorOptions& o, const std::string& out) {
    LevelDatabase db;
    if (!load(assets, db)) return 1;
    std::string error;
    std::optional<Generated> found = Generate(db, o, error);
    if (!found) {
        std::cerr << "levels: " << error << "\n";
        return 1;
    }
    const std::string text = LevelJson(found->level);
    if (out.empty()) {
        std::cout << text;
    } else {
        std::ofstream(out) << text;
    }
    // Generated carries no measures, so the level is measured again here, with the default limits.
    // The line goes to the error stream so that standard output holds nothing but the JSON and can
    // be redirected into a level file.
    std::cerr << MeasuresLine(Measure(found->level)) << "\n";
    if (!found->reached) std::cerr << "levels: the best level found is short of the minimums\n";
    return found->reached ? 0 : 1;
}

}  // namespace

// Declares the options of all three commands, parses once, then runs the chosen command. The
// parser writes into the local variables bound below, so these must outlive the parse, and their
// starting values are what a command gets when an option is left out.
int main(int argc, char** argv) {
    CLI::App app{
        "Gridlock level tools.\n"
        "  levels check                 prove every level solvable and print the table of "
        "measures\n"
        "  levels solve LEVEL           the fewest swipes of level LEVEL (1 is the first) and a "
        "solution\n"
        "  levels generate [options]    search for a new level and print it as a level file\n"
        "Each command lists what it takes with --help (levels generate --help)."};
    // Exactly one command must be given; none or two is a parse error.
    app.require_subcommand(1);
    // Set before parsing, so it serves as the default. The directory check runs on a value given
    // on the command line. As an option of the app itself, --assets goes before the command's
    // name.
    std::string assets = gridlock::AssetFolder::root().string();
    app.add_option("--assets", assets, "the assets folder the levels are read from")
        ->check(CLI::ExistingDirectory);

    CheckOptions checkOptions;
    auto* checkCmd = app.add_subcommand(
        "check",
        "Reads every level, reports every fault of every level and every kind a skin has no "
        "template for, proves each level solvable (with the gates closed, or only through an open "
        "gate) and prints the table of measures. Takes --positions, --write-table FILE, "
        "--expect-table FILE.");
    checkCmd->add_option("--positions", checkOptions.positions,
                         "positions one level's search may store before it is undecided");
    checkCmd->add_option("--write-table", checkOptions.writeTable, "also write the table to FILE");
    checkCmd->add_option("--expect-table", checkOptions.expectTable,
                         "fail unless FILE holds the table exactly");

    int level = 1;
    // A variable apart from the one check uses, though both commands call their option --positions
    // and start from the same solver default.
    std::size_t solvePositions = LevelSolver::Limits{}.positions;
    auto* solveCmd = app.add_subcommand(
        "solve",
        "Prints the verdict, the fewest swipes and one solution of a level (cars by their index "
        "in the level file, directions as seen on the screen). Takes LEVEL, --positions.");
    solveCmd->add_option("level", level, "the level's number in play order, 1 for the first")
        ->required();
    solveCmd->add_option("--positions", solvePositions,
                         "positions the search may store before it is undecided");

    // Starts with the defaults of GeneratorOptions. The ranges below are enforced while parsing,
    // each on its own option, so a value such as --width 2 is refused before any level is loaded.
    GeneratorOptions gen;
    std::string out;
    auto* generateCmd = app.add_subcommand(
        "generate",
        "Searches for a level of the given size, kinds and difficulty, reproducibly from --seed; "
        "prints it as a level file and its measures. Exits 1 when the minimums were not met. "
        "Takes --width, --height, --cars, --long-cars, --buses, --cones, --barriers, --blocks, "
        "--gates, --min-swipes, --min-repositioning, --gate-shortcut, --steps, --restarts, --seed, "
        "--out.");
    generateCmd->add_option("--width", gen.width, "board columns")->check(CLI::Range(3, 30));
    generateCmd->add_option("--height", gen.height, "board rows")->check(CLI::Range(3, 30));
    generateCmd->add_option("--cars", gen.cars, "cars in all")->check(CLI::Range(1, 64));
    generateCmd->add_option("--long-cars", gen.longCars, "of them 3 cells long")
        ->check(CLI::Range(0, 64));
    generateCmd->add_option("--buses", gen.buses, "of them 4 cells long")->check(CLI::Range(0, 64));
    generateCmd->add_option("--cones", gen.cones, "cones")->check(CLI::Range(0, 40));
    generateCmd->add_option("--barriers", gen.barriers, "barriers")->check(CLI::Range(0, 40));
    generateCmd->add_option("--blocks", gen.blocks, "2-cell blocks")->check(CLI::Range(0, 40));
    generateCmd->add_option("--gates", gen.gates, "moving gates")->check(CLI::Range(0, 10));
    generateCmd->add_option("--min-swipes", gen.minSwipes, "fewest swipes wanted at least")
        ->check(CLI::Range(1, 200));
    generateCmd
        ->add_option("--min-repositioning", gen.minRepositioning,
                     "swipes beyond one per car wanted at least")
        ->check(CLI::Range(0, 200));
    generateCmd->add_flag("--gate-shortcut", gen.gateShortcut,
                          "an open gate must save swipes over the gates closed");
    generateCmd->add_option("--steps", gen.steps, "changes one climb tries")
        ->check(CLI::Range(1, 10000000));
    generateCmd
        ->add_option("--restarts", gen.restarts, "climbs from a fresh layout before giving up")
        ->check(CLI::Range(1, 1000));
    generateCmd->add_option("--seed", gen.seed, "the seed; the same seed gives the same level");
    generateCmd->add_option("--out", out, "write the level file there instead of printing it");

    // On a parse error, and for --help too, this macro prints the message and returns from main,
    // so nothing below runs.
    CLI11_PARSE(app, argc, argv);
    // A subcommand converts to true when it was named on the command line, which picks the one to
    // run; its return value becomes the exit code.
    if (*checkCmd) return check(assets, checkOptions);
    if (*solveCmd) return solve(assets, level, solvePositions);
    if (*generateCmd) return generate(assets, gen, out);
    return 1;
}
