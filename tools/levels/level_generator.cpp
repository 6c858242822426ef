#include "level_generator.h"

#include <algorithm>
#include <sstream>

#include "game/level/board_model.h"
#include "game/level/level_loader.h"
#include "game/level/level_solver.h"
#include "game/level/search_board.h"
#include "level_measures.h"
#include "platform/core/random.h"

namespace Kestrel::LevelTools {

namespace {

constexpr int kAngles[] = {0, 90, 180, 270};
// Positions one candidate may take to judge; a layout that needs more is passed over.
constexpr std::size_t kCandidatePositions = 200'000;
// Changes without a gain before the climb jumps: a few changes taken blind.
constexpr int kStallSteps = 250;

const MovableObject* carKind(const LevelDatabase& db, int length) {
    for (const MovableObject& k : db.movableObjects)
        if (k.Size() == glm::ivec2(1, length)) return &k;
    return nullptr;
}

const Obstacle* obstacleKind(const LevelDatabase& db, const std::string& name) {
    for (const Obstacle& k : db.obstacles)
        if (k.name == name) return &k;
    return nullptr;
}

template <class Data>
std::vector<glm::ivec2> cellsOf(const Data& d) {
    return d.element->fieldElement.GetGridCells(d.position, LevelLoader::NormalisedAngle(d.angle));
}

// Cells taken, by everything but one element (skip = the element's address).
std::vector<bool> taken(const Level& level, const void* skip) {
    std::vector<bool> t(static_cast<std::size_t>(level.size.x * level.size.y), false);
    auto mark = [&](const auto& d) {
        if (static_cast<const void*>(&d) == skip) return;
        for (glm::ivec2 c : cellsOf(d))
            if (c.x >= 0 && c.y >= 0 && c.x < level.size.x && c.y < level.size.y)
                t[static_cast<std::size_t>(c.y * level.size.x + c.x)] = true;
    };
    for (const auto& m : level.movableObjects)
        mark(m);
    for (const auto& o : level.obstacles)
        mark(o);
    return t;
}

template <class Data>
bool fits(const Level& level, const std::vector<bool>& t, const Data& d) {
    for (glm::ivec2 c : cellsOf(d)) {
        if (c.x < 0 || c.y < 0 || c.x >= level.size.x || c.y >= level.size.y) return false;
        if (t[static_cast<std::size_t>(c.y * level.size.x + c.x)]) return false;
    }
    return true;
}

// Puts the element somewhere free at random; false when 200 tries found nothing.
template <class Data>
bool placeAnywhere(gridlock::Random& rng, const Level& level, const std::vector<bool>& t, Data& d) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        Data trial = d;
        trial.position = {rng.range(0, level.size.x), rng.range(0, level.size.y)};
        trial.angle = kAngles[rng.range(0, 4)];
        if (fits(level, t, trial)) {
            d = trial;
            return true;
        }
    }
    return false;
}

// Moves a car back along its axis to where a swipe would bring it to its cell again (the
// cell beyond it is taken): the level stays solvable, and may now need that swipe.
bool unslide(gridlock::Random& rng, Level& level) {
    const int cars = static_cast<int>(level.movableObjects.size());
    MovableObjectData& d = level.movableObjects[static_cast<std::size_t>(rng.range(0, cars))];
    const std::vector<bool> t = taken(level, &d);
    auto free = [&](glm::ivec2 c) {
        return c.x >= 0 && c.y >= 0 && c.x < level.size.x && c.y < level.size.y &&
               !t[static_cast<std::size_t>(c.y * level.size.x + c.x)];
    };
    const bool horizontal = LevelLoader::NormalisedAngle(d.angle) % 180 != 0;
    const glm::ivec2 axis = horizontal ? glm::ivec2(1, 0) : glm::ivec2(0, 1);
    const int sign = rng.range(0, 2) == 0 ? 1 : -1;  // the way the swipe back goes
    const std::vector<glm::ivec2> cells = cellsOf(d);
    // The cell beyond the car on that side must stop it: taken, on the board.
    glm::ivec2 front = cells[0];
    for (glm::ivec2 c : cells)
        if (glm::dot(glm::vec2(c - front), glm::vec2(axis * sign)) > 0) front = c;
    const glm::ivec2 beyond = front + axis * sign;
    if (beyond.x < 0 || beyond.y < 0 || beyond.x >= level.size.x || beyond.y >= level.size.y ||
        free(beyond))
        return false;
    // How far back it can go over free cells; pick one of those places.
    int room = 0;
    for (;; ++room) {
        bool ok = true;
        for (glm::ivec2 c : cells)
            ok = ok && free(c - axis * sign * (room + 1));
        if (!ok) break;
    }
    if (room == 0) return false;
    d.position -= axis * sign * rng.range(1, room + 1);
    return true;
}

// A lock to start from: four cars of one length L in a square of side L + 1, each one's
// front held by the next one's side, around a hole. Each back end needs a stopper: a cell
// already taken, or an obstacle from the budget; one of the four gets room to slide L cells
// back before its stopper, so that one swipe aside opens the lock. Placed turned and
// mirrored; false when it does not fit, a stopper is missing or a car would be walled in.
struct LockPlacement {
    glm::ivec2 origin;
    int turn = 0;
    bool mirror = false;
    int roomy = 0;
};

bool placeLockAt(const LockPlacement& at, Level& level, const MovableObject* car, int length,
                 std::vector<const Obstacle*>& stoppers) {
    const int L = length, n = L + 1;
    // In the square's own frame: anchor cell, angle, and the cell beyond its back end.
    struct Piece {
        glm::ivec2 anchor;
        int angle;
        glm::ivec2 back, outward;
    };
    const Piece pieces[4] = {
        {{0, 0}, 270, {-1, 0}, {-1, 0}},    // row 0, cols 0..L-1, leaves left
        {{L, 0}, 0, {L, -1}, {0, -1}},      // col L, rows 0..L-1, leaves up
        {{1, L}, 270, {L + 1, L}, {1, 0}},  // row L, cols 1..L, leaves right
        {{0, 1}, 0, {0, L + 1}, {0, 1}},    // col 0, rows 1..L, leaves down
    };
    const int turn = at.turn;
    const bool mirror = at.mirror;
    const int roomy = at.roomy;
    // Square frame to board: mirror, then a quarter turn a number of times about the square.
    auto map = [&](glm::ivec2 c) {
        if (mirror) c.x = n - 1 - c.x;
        for (int t = 0; t < turn; ++t)
            c = {n - 1 - c.y, c.x};
        return c;
    };
    const glm::ivec2 origin = at.origin;
    Level trial = level;
    std::vector<const Obstacle*> left = stoppers;
    for (int i = 0; i < 4; ++i) {
        const Piece& p = pieces[i];
        // The car's cells in the square frame, mapped one by one; its anchor and angle are
        // then read back from the mapped cells.
        std::vector<glm::ivec2> cells;
        for (int j = 0; j < L; ++j)
            cells.push_back(p.angle == 0 ? p.anchor + glm::ivec2(0, j)
                                         : p.anchor + glm::ivec2(j, 0));
        glm::ivec2 lo = map(cells[0]), hi = lo;
        for (glm::ivec2 c : cells) {
            lo = glm::min(lo, map(c));
            hi = glm::max(hi, map(c));
        }
        MovableObjectData d;
        d.element = car;
        d.position = origin + lo;
        d.angle = lo.x == hi.x ? 0 : 270;
        if (!fits(trial, taken(trial, nullptr), d)) return false;
        trial.movableObjects.push_back(d);
        const glm::ivec2 outward = map(p.back) - map(p.back - p.outward);
        const glm::ivec2 cell = origin + map(p.back) + (i == roomy ? outward * L : glm::ivec2(0));
        if (cell.x < 0 || cell.y < 0 || cell.x >= trial.size.x || cell.y >= trial.size.y)
            return false;
        if (taken(trial, nullptr)[static_cast<std::size_t>(cell.y * trial.size.x + cell.x)])
            continue;
        if (left.empty()) return false;
        ObstacleData stop;
        stop.element = left.back();
        stop.position = cell;
        // A longer stopper reaches away from the car.
        stop.angle = outward.y > 0 ? 0 : outward.y < 0 ? 180 : outward.x > 0 ? 270 : 90;
        if (!fits(trial, taken(trial, nullptr), stop)) return false;
        trial.obstacles.push_back(stop);
        left.pop_back();
    }
    if (SearchBoard(trial, GateRule::Closed).HasStuckCar()) return false;
    level = trial;
    stoppers = left;
    return true;
}

// Tries random places first, then every place in turn from a random start.
bool placeLock(gridlock::Random& rng, Level& level, const MovableObject* car, int length,
               std::vector<const Obstacle*>& stoppers) {
    auto random = [&] {
        return LockPlacement{{rng.range(-1, level.size.x), rng.range(-1, level.size.y)},
                             rng.range(0, 4),
                             rng.range(0, 2) == 1,
                             rng.range(0, 4)};
    };
    for (int tries = 0; tries < 20; ++tries)
        if (placeLockAt(random(), level, car, length, stoppers)) return true;
    LockPlacement at = random();
    const int cells = (level.size.x + 1) * (level.size.y + 1);
    const int first = rng.range(0, cells);
    for (int k = 0; k < cells; ++k) {
        const int i = (first + k) % cells;
        at.origin = {i % (level.size.x + 1) - 1, i / (level.size.x + 1) - 1};
        for (int turn = 0; turn < 4; ++turn) {
            at.turn = turn;
            if (placeLockAt(at, level, car, length, stoppers)) return true;
        }
    }
    return false;
}

// Takes four cars of one length off and lays them down again as a lock.
bool relock(gridlock::Random& rng, Level& level) {
    std::vector<MovableObjectData>& cars = level.movableObjects;
    if (cars.size() < 4) return false;
    const MovableObject* kind =
        cars[static_cast<std::size_t>(rng.range(0, static_cast<int>(cars.size())))].element;
    std::vector<std::size_t> same;
    for (std::size_t i = 0; i < cars.size(); ++i)
        if (cars[i].element == kind) same.push_back(i);
    if (same.size() < 4 || kind->Size().x != 1) return false;
    for (int k = 0; k < 4; ++k)
        std::swap(same[static_cast<std::size_t>(k)],
                  same[static_cast<std::size_t>(rng.range(k, static_cast<int>(same.size())))]);
    Level trial = level;
    std::vector<std::size_t> out(same.begin(), same.begin() + 4);
    std::sort(out.rbegin(), out.rend());
    for (std::size_t i : out)
        trial.movableObjects.erase(trial.movableObjects.begin() + static_cast<std::ptrdiff_t>(i));
    std::vector<const Obstacle*> none;
    if (!placeLock(rng, trial, kind, kind->Size().y, none)) return false;
    level = trial;
    return true;
}

// One random change: lay four cars down again as a lock, move a car back to where a swipe
// would return it, move an element anywhere, shift it a cell, turn it, or swap the kinds of
// two cars. False when the change did not fit.
bool mutate(gridlock::Random& rng, Level& level) {
    const int cars = static_cast<int>(level.movableObjects.size());
    const int obstacles = static_cast<int>(level.obstacles.size());
    const int pick = rng.range(0, cars + obstacles);
    const int kind = rng.range(0, 10);
    if (rng.range(0, 10) == 0) return relock(rng, level);
    if (rng.range(0, 2) == 0) return unslide(rng, level);
    auto change = [&](auto& d) {
        const std::vector<bool> t = taken(level, &d);
        auto trial = d;
        if (kind < 3) return placeAnywhere(rng, level, t, d);
        if (kind < 7) {
            static const glm::ivec2 steps[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
            trial.position += steps[rng.range(0, 4)];
        } else {
            trial.angle = kAngles[rng.range(0, 4)];
        }
        if (!fits(level, t, trial)) return false;
        d = trial;
        return true;
    };
    if (kind == 9 && cars >= 2) {
        auto& a = level.movableObjects[static_cast<std::size_t>(rng.range(0, cars))];
        auto& b = level.movableObjects[static_cast<std::size_t>(rng.range(0, cars))];
        if (a.element == b.element) return false;
        std::swap(a.element, b.element);
        // Both must still fit where they are.
        for (auto* d : {&a, &b}) {
            if (!fits(level, taken(level, d), *d)) {
                std::swap(a.element, b.element);
                return false;
            }
        }
        return true;
    }
    if (pick < cars) return change(level.movableObjects[static_cast<std::size_t>(pick)]);
    return change(level.obstacles[static_cast<std::size_t>(pick - cars)]);
}

struct Rating {
    bool valid = false;
    bool solvable = false;
    bool reached = false;
    long long value = 0;
};

// Lock building: only the locks count (cars held in rings that need a swipe aside), whether
// or not the level can be cleared yet.
Rating rateLocks(const Level& level) {
    Rating r;
    const SearchBoard board(level, GateRule::Closed);
    if (!board.Supported()) return r;
    int walledIn = 0;
    for (int i = 0; i < board.CarCount(); ++i)
        walledIn += !board.car(i).exitLow && !board.car(i).exitHigh ? 1 : 0;
    r.valid = true;
    // The locks are counted among the cars that have a way out at all.
    Level open = level;
    open.movableObjects.clear();
    for (int i = 0; i < board.CarCount(); ++i)
        if (board.car(i).exitLow || board.car(i).exitHigh)
            open.movableObjects.push_back(level.movableObjects[static_cast<std::size_t>(i)]);
    const int bound = LevelSolver::LowerBound(open, GateRule::Closed);
    r.value = -100000LL * walledIn +
              static_cast<long long>(bound - static_cast<int>(open.movableObjects.size())) * 100 -
              FreeAtStart(level);
    return r;
}

// Puzzle climbing: every level that can be cleared above every one that cannot; among
// those that cannot, the fewer cars stay when no more can leave, the better.
Rating rate(const Level& level, const GeneratorOptions& o) {
    Rating r;
    LevelSolver::Limits limits;
    limits.positions = kCandidatePositions;
    const LevelSolver::Judgement j = LevelSolver::Judge(level, limits);
    const int cars = static_cast<int>(level.movableObjects.size());
    if (j.closed.verdict == LevelSolver::Verdict::NotSolvable) {
        LevelSolver::Limits explore = limits;
        explore.positions = kCandidatePositions / 4;
        const LevelSolver::Reach reach = LevelSolver::Explore(level, GateRule::Closed, explore);
        r.valid = true;
        r.value = -1'000'000'000LL - reach.fewestCarsLeft * 10000LL +
                  (LevelSolver::LowerBound(level, GateRule::Closed) - cars) * 100LL;
        return r;
    }
    if (j.verdict != LevelSolver::GateVerdict::SolvableWithGatesClosed) return r;
    const int swipes = j.timed.solution.Swipes();
    const int closed = j.closed.solution.Swipes();
    r.valid = true;
    r.solvable = true;
    const bool shortcut = !o.gateShortcut || swipes < closed;
    r.reached = swipes >= o.minSwipes && swipes - cars >= o.minRepositioning && shortcut;
    // The fewest swipes first; then a gate that saves swipes when one is asked for; then
    // the order the cars must go in, and fewer cars that can leave at once.
    r.value = static_cast<long long>(swipes) * 10000 + (shortcut ? 5000 : 0) +
              DependencyLayers(level, j.timed.solution) * 60 - FreeAtStart(level) * 40;
    return r;
}

struct Kinds {
    const MovableObject *car2, *car3, *car4;
    const Obstacle *cone, *barrier, *block, *gate;
};

// One climb from a fresh first layout, for `steps` changes or until the minimums are met;
// keeps the best solvable level met in `best`. False when no first layout fits.
bool climb(gridlock::Random& rng, const Kinds& kinds, const GeneratorOptions& o, Level& best,
           Rating& bestRating, std::string& error) {
    const MovableObject *car2 = kinds.car2, *car3 = kinds.car3, *car4 = kinds.car4;
    const Obstacle *cone = kinds.cone, *barrier = kinds.barrier, *block = kinds.block,
                   *gate = kinds.gate;
    // A first layout: locks first, as many as the puzzle wants swipes aside (their stoppers
    // taken from the obstacles asked for), then the other cars and obstacles anywhere.
    const int wantedLocks = std::max({1, o.minRepositioning, o.minSwipes - o.cars});
    Level current;
    Rating rating;
    for (int attempt = 0; attempt < 2000 && !rating.valid; ++attempt) {
        Level level;
        level.size = {o.width, o.height};
        std::vector<const Obstacle*> stoppers;
        for (int i = 0; i < o.blocks; ++i)
            stoppers.push_back(block);
        for (int i = 0; i < o.barriers; ++i)
            stoppers.push_back(barrier);
        for (int i = 0; i < o.cones; ++i)
            stoppers.push_back(cone);
        // Gates first: a lock held by a gate opens without a swipe aside when the gate is
        // down, the shortcut a timed swipe takes.
        for (int i = 0; i < o.gates; ++i)
            stoppers.push_back(gate);
        int shortLeft = o.cars - o.longCars - o.buses, longLeft = o.longCars;
        for (int lock = 0; lock < wantedLocks; ++lock) {
            const bool useLong = longLeft >= 4 && (shortLeft < 4 || rng.range(0, 2) == 0);
            if (!useLong && shortLeft < 4) break;
            if (placeLock(rng, level, useLong ? car3 : car2, useLong ? 3 : 2, stoppers))
                (useLong ? longLeft : shortLeft) -= 4;
        }
        int cones = 0, barriers = 0, blocks = 0, gates = 0;
        for (const Obstacle* k : stoppers) {
            cones += k == cone;
            barriers += k == barrier;
            blocks += k == block;
            gates += k == gate;
        }
        bool ok = true;
        auto add = [&](auto& list, auto kind, int count) {
            for (int i = 0; i < count && ok; ++i) {
                typename std::decay_t<decltype(list)>::value_type d;
                d.element = kind;
                for (int tries = 0; tries < 20; ++tries) {
                    ok = placeAnywhere(rng, level, taken(level, nullptr), d);
                    if (!ok) break;
                    list.push_back(d);
                    if (!SearchBoard(level, GateRule::Closed).HasStuckCar()) break;
                    list.pop_back();
                    ok = false;
                }
            }
        };
        add(level.movableObjects, car4, o.buses);
        add(level.movableObjects, car3, longLeft);
        add(level.movableObjects, car2, shortLeft);
        add(level.obstacles, block, blocks);
        add(level.obstacles, cone, cones);
        add(level.obstacles, barrier, barriers);
        add(level.obstacles, gate, gates);
        if (!ok) continue;
        rating = rateLocks(level);
        if (rating.valid) current = level;
    }
    if (!rating.valid) {
        error = "no layout fits on this board";
        return false;
    }

    // First build locks, as many as the puzzle wants swipes aside and then some; then climb
    // on the puzzle itself: keep every change that leaves it no easier, and after a long
    // stall take a few changes blind from the best seen.
    const int lockSteps = o.steps / 4;
    int step = 0;
    for (; step < lockSteps && rating.value < wantedLocks * 150LL; ++step) {
        Level trial = current;
        if (!mutate(rng, trial)) continue;
        Rating r = rateLocks(trial);
        if (r.valid && r.value >= rating.value) {
            current = trial;
            rating = r;
        }
    }
    rating = rate(current, o);
    if (rating.solvable && (!bestRating.solvable || rating.value > bestRating.value)) {
        best = current;
        bestRating = rating;
    }
    int stall = 0;
    for (; step < o.steps && !bestRating.reached; ++step) {
        Level trial = current;
        if (stall >= kStallSteps && bestRating.solvable) {
            trial = best;
            for (int k = 0; k < 3; ++k)
                mutate(rng, trial);
            stall = 0;
            Rating r = rate(trial, o);
            if (r.valid) {
                current = trial;
                rating = r;
            }
            continue;
        }
        if (!mutate(rng, trial)) continue;
        Rating r = rate(trial, o);
        if (!r.valid || r.value < rating.value) {
            ++stall;
            continue;
        }
        stall = r.value > rating.value ? 0 : stall + 1;
        current = trial;
        rating = r;
        if (r.solvable && (!bestRating.solvable || r.value > bestRating.value)) {
            best = trial;
            bestRating = r;
        }
    }
    return true;
}

}  // namespace

std::optional<Generated> Generate(const LevelDatabase& kinds, const GeneratorOptions& o,
                                  std::string& error) {
    const MovableObject* car2 = carKind(kinds, 2);
    const MovableObject* car3 = carKind(kinds, 3);
    const MovableObject* car4 = carKind(kinds, 4);
    const Obstacle* cone = obstacleKind(kinds, "cone");
    const Obstacle* barrier = obstacleKind(kinds, "barrier");
    const Obstacle* block = obstacleKind(kinds, "block");
    const Obstacle* gate = obstacleKind(kinds, "gate");
    if (!car2 || (o.longCars > 0 && !car3) || (o.buses > 0 && !car4) || (o.cones > 0 && !cone) ||
        (o.barriers > 0 && !barrier) || (o.blocks > 0 && !block) || (o.gates > 0 && !gate)) {
        error = "the database lacks a kind the options ask for";
        return std::nullopt;
    }
    if (o.longCars + o.buses > o.cars) {
        error = "--long-cars and --buses are more than --cars";
        return std::nullopt;
    }
    gridlock::Random rng(o.seed);

    Level best;
    Rating bestRating;
    const Kinds found{car2, car3, car4, cone, barrier, block, gate};
    // Climb again from a fresh layout, drawn on from the same seed, until one reaches the
    // minimums.
    for (int round = 0; round < o.restarts && !bestRating.reached; ++round)
        if (!climb(rng, found, o, best, bestRating, error)) return std::nullopt;
    if (!bestRating.solvable) {
        error = "no layout that can be cleared was found; try more --steps or another --seed";
        return std::nullopt;
    }
    return Generated{best, bestRating.reached};
}

std::string LevelJson(const Level& level) {
    std::ostringstream out;
    auto list = [&](const auto& items) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const auto& d = items[i];
            out << "    {\"kind\": \"" << d.element->name << "\", \"position\": [" << d.position.x
                << ", " << d.position.y << "], \"angle\": " << d.angle << "}"
                << (i + 1 < items.size() ? "," : "") << "\n";
        }
    };
    out << "{\n  \"size\": [" << level.size.x << ", " << level.size.y
        << "],\n  \"movableObjects\": [\n";
    list(level.movableObjects);
    out << "  ],\n  \"obstacles\": [\n";
    list(level.obstacles);
    out << "  ]\n}\n";
    return out.str();
}

}  // namespace Kestrel::LevelTools
