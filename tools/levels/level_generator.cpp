#include "level_generator.h"

#include <iostream>

#include "game/level/level_loader.h"
#include "game/level/level_solver.h"
#include "platform/core/random.h"

using namespace Kestrel;

namespace {

const MovableObject* carKind(const LevelDatabase& db, int length) {
    for (const MovableObject& k : db.movableObjects)
        if (k.Size() == glm::ivec2(1, length)) return &k;
    return nullptr;
}

const Obstacle* obstacleKind(const LevelDatabase& db, glm::ivec2 size, bool moving) {
    for (const Obstacle& k : db.obstacles)
        if (k.Size() == size && k.moving == moving) return &k;
    return nullptr;
}

// Tries to put one element at a random free spot; false when it found none.
template <class Data, class Kind>
bool place(gridlock::Random& rng, Level& level, std::vector<bool>& taken, const Kind* kind,
           std::vector<Data>& out) {
    static const int angles[] = {0, 90, 180, 270};
    for (int attempt = 0; attempt < 200; ++attempt) {
        Data d;
        d.element = kind;
        d.position = {rng.range(0, level.size.x), rng.range(0, level.size.y)};
        d.angle = angles[rng.range(0, 4)];
        auto cells = kind->fieldElement.GetGridCells(d.position, d.angle);
        bool fits = true;
        for (glm::ivec2 c : cells)
            fits = fits && c.x >= 0 && c.y >= 0 && c.x < level.size.x && c.y < level.size.y &&
                   !taken[static_cast<std::size_t>(c.y * level.size.x + c.x)];
        if (!fits) continue;
        for (glm::ivec2 c : cells)
            taken[static_cast<std::size_t>(c.y * level.size.x + c.x)] = true;
        out.push_back(d);
        return true;
    }
    return false;
}

// Cars that can leave the board with their first swipe.
int freeAtStart(const Level& level) {
    int count = 0;
    for (int car = 0; car < static_cast<int>(level.movableObjects.size()); ++car) {
        BoardModel board(level);
        for (BoardModel::Direction d : board.Directions(car)) {
            BoardModel trial(level);
            if (trial.Swipe(car, d) == BoardModel::Outcome::Left) {
                ++count;
                break;
            }
        }
    }
    return count;
}

void print(const Level& level, int swipes) {
    std::cout << "{\n  \"size\": [" << level.size.x << ", " << level.size.y
              << "],\n  \"movableObjects\": [\n";
    for (std::size_t i = 0; i < level.movableObjects.size(); ++i) {
        const auto& m = level.movableObjects[i];
        std::cout << "    {\"kind\": \"" << m.MovableObject()->name << "\", \"position\": ["
                  << m.position.x << ", " << m.position.y << "], \"angle\": " << m.angle << "}"
                  << (i + 1 < level.movableObjects.size() ? "," : "") << "\n";
    }
    std::cout << "  ],\n  \"obstacles\": [\n";
    for (std::size_t i = 0; i < level.obstacles.size(); ++i) {
        const auto& o = level.obstacles[i];
        std::cout << "    {\"kind\": \"" << o.Obstacle()->name << "\", \"position\": ["
                  << o.position.x << ", " << o.position.y << "], \"angle\": " << o.angle << "}"
                  << (i + 1 < level.obstacles.size() ? "," : "") << "\n";
    }
    std::cout << "  ]\n}\n";
    std::cerr << "fewest swipes: " << swipes << ", cars free at the start: " << freeAtStart(level)
              << "\n";
}

}  // namespace

int generate(const std::string& assets, const GeneratorOptions& o) {
    LevelDatabase db;
    if (auto error = LevelLoader::Load(assets, db)) {
        std::cerr << "levels: " << error->message() << "\n";
        return 1;
    }
    const MovableObject* shortCar = carKind(db, 2);
    const MovableObject* longCar = carKind(db, 3);
    const Obstacle* cone = obstacleKind(db, {1, 1}, false);
    const Obstacle* block = obstacleKind(db, {1, 2}, false);
    const Obstacle* gate = obstacleKind(db, {1, 1}, true);
    if (!shortCar || (o.longCars > 0 && !longCar) || (o.cones > 0 && !cone) ||
        (o.blocks > 0 && !block) || (o.gates > 0 && !gate)) {
        std::cerr << "levels: the database lacks a kind the options ask for\n";
        return 1;
    }
    gridlock::Random rng(o.seed);
    Level best;
    int bestSwipes = -1;
    int bestScore = -1000000;
    for (int t = 0; t < o.tries; ++t) {
        Level level;
        level.size = {o.width, o.height};
        std::vector<bool> taken(static_cast<std::size_t>(o.width * o.height), false);
        bool ok = true;
        for (int i = 0; i < o.blocks && ok; ++i)
            ok = place(rng, level, taken, block, level.obstacles);
        for (int i = 0; i < o.cones && ok; ++i)
            ok = place(rng, level, taken, cone, level.obstacles);
        for (int i = 0; i < o.gates && ok; ++i)
            ok = place(rng, level, taken, gate, level.obstacles);
        for (int i = 0; i < o.cars && ok; ++i)
            ok =
                place(rng, level, taken, i < o.longCars ? longCar : shortCar, level.movableObjects);
        if (!ok) continue;
        auto solution = LevelSolver::Solve(level, 400000);
        if (!solution) continue;
        // More swipes first; among equals, fewer cars that can leave at once make the
        // player think about the order.
        int score = solution->Swipes() * 100 - freeAtStart(level);
        if (score > bestScore) {
            best = level;
            bestScore = score;
            bestSwipes = solution->Swipes();
        }
    }
    if (bestSwipes < 0) {
        std::cerr << "levels: no solvable layout found\n";
        return 1;
    }
    print(best, bestSwipes);
    return bestSwipes >= o.minSwipes ? 0 : 1;
}
