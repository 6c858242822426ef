// Level tools: `levels check` validates every shipped level and prints its fewest swipes;
// `levels solve FILE` prints a solution of one level; `levels generate` searches for new
// levels with a wanted difficulty.

#include <cstdio>
#include <iostream>

#include <CLI/CLI.hpp>

#include "game/level/level_loader.h"
#include "game/level/level_solver.h"
#include "level_generator.h"
#include "platform/core/asset_folder.h"

namespace {

using namespace Kestrel;

int check(const std::string& assets) {
    LevelDatabase db;
    if (auto error = LevelLoader::Load(assets, db)) {
        std::cerr << "levels: " << error->message() << "\n";
        return 1;
    }
    int failures = 0;
    for (const Level& level : db.levels) {
        bool exhausted = false;
        auto solution = LevelSolver::Solve(level, LevelSolver::kDefaultStateLimit, &exhausted);
        if (solution) {
            std::cout << level.name << ": " << level.size.x << " x " << level.size.y << ", "
                      << level.movableObjects.size() << " cars, " << level.obstacles.size()
                      << " obstacles, solvable in " << solution->Swipes() << " swipes\n";
        } else {
            ++failures;
            std::cout << level.name << ": "
                      << (exhausted ? "too many positions to decide" : "NOT SOLVABLE") << "\n";
        }
    }
    std::cout << db.levels.size() - static_cast<std::size_t>(failures) << " of " << db.levels.size()
              << " levels solvable\n";
    return failures == 0 ? 0 : 1;
}

int solve(const std::string& assets, int index) {
    LevelDatabase db;
    if (auto error = LevelLoader::Load(assets, db)) {
        std::cerr << "levels: " << error->message() << "\n";
        return 1;
    }
    if (index < 0 || index >= db.LevelsCount()) {
        std::cerr << "levels: there is no level " << index << " (the database has "
                  << db.LevelsCount() << ")\n";
        return 1;
    }
    auto solution = LevelSolver::Solve(db.levels[static_cast<std::size_t>(index)]);
    if (!solution) {
        std::cout << "not solvable\n";
        return 1;
    }
    for (const LevelSolver::Move& m : solution->moves)
        std::cout << "car " << m.car << " " << BoardModel::Name(m.direction) << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Gridlock level tools"};
    app.require_subcommand(1);
    std::string assets = gridlock::AssetFolder::root().string();
    app.add_option("--assets", assets, "assets folder")->check(CLI::ExistingDirectory);

    auto* checkCmd =
        app.add_subcommand("check", "validate every level and print its fewest swipes");
    int level = 0;
    auto* solveCmd = app.add_subcommand("solve", "print the shortest solution of one level");
    solveCmd->add_option("index", level, "level index in the database")->required();

    GeneratorOptions gen;
    auto* generateCmd = app.add_subcommand("generate", "search for a level and print it as JSON");
    generateCmd->add_option("--width", gen.width)->check(CLI::Range(3, 15));
    generateCmd->add_option("--height", gen.height)->check(CLI::Range(3, 15));
    generateCmd->add_option("--cars", gen.cars)->check(CLI::Range(1, 40));
    generateCmd->add_option("--long-cars", gen.longCars)->check(CLI::Range(0, 40));
    generateCmd->add_option("--cones", gen.cones)->check(CLI::Range(0, 20));
    generateCmd->add_option("--blocks", gen.blocks)->check(CLI::Range(0, 20));
    generateCmd->add_option("--gates", gen.gates)->check(CLI::Range(0, 5));
    generateCmd->add_option("--min-swipes", gen.minSwipes)->check(CLI::Range(1, 60));
    generateCmd->add_option("--tries", gen.tries)->check(CLI::Range(1, 10000000));
    generateCmd->add_option("--seed", gen.seed);

    CLI11_PARSE(app, argc, argv);
    if (*checkCmd) return check(assets);
    if (*solveCmd) return solve(assets, level);
    if (*generateCmd) return generate(assets, gen);
    return 1;
}
