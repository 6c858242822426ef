#include "game/level/level_solver.h"

#include <algorithm>
#include <deque>
#include <unordered_map>

#include "game/level/level_loader.h"

namespace Kestrel {

namespace {

// Grid step of a world direction: +z is towards row 0.
glm::ivec2 gridStep(BoardModel::Direction d) {
    switch (d) {
        case BoardModel::Direction::PlusZ:
            return {0, -1};
        case BoardModel::Direction::MinusZ:
            return {0, 1};
        case BoardModel::Direction::PlusX:
            return {1, 0};
        case BoardModel::Direction::MinusX:
            return {-1, 0};
    }
    return {0, 0};
}

}  // namespace

const char* BoardModel::Name(Direction d) {
    switch (d) {
        case Direction::PlusZ:
            return "up";
        case Direction::MinusZ:
            return "down";
        case Direction::PlusX:
            return "right";
        case Direction::MinusX:
            return "left";
    }
    return "?";
}

glm::vec3 BoardModel::WorldVector(Direction d) {
    switch (d) {
        case Direction::PlusZ:
            return {0, 0, 1};
        case Direction::MinusZ:
            return {0, 0, -1};
        case Direction::PlusX:
            return {1, 0, 0};
        case Direction::MinusX:
            return {-1, 0, 0};
    }
    return {0, 0, 0};
}

BoardModel::BoardModel(const Level& level) : width_(level.size.x), height_(level.size.y) {
    cells_.assign(static_cast<std::size_t>(width_ * height_), Cell::Free);
    for (const ObstacleData& o : level.obstacles) {
        Cell kind = o.Obstacle()->moving ? Cell::Moving : Cell::Wall;
        for (glm::ivec2 c : o.Obstacle()->fieldElement.GetGridCells(
                 o.position, LevelLoader::NormalisedAngle(o.angle)))
            if (Inside(c)) cells_[static_cast<std::size_t>(c.y * width_ + c.x)] = kind;
    }
    for (const MovableObjectData& m : level.movableObjects) {
        int angle = LevelLoader::NormalisedAngle(m.angle);
        carCells_.push_back(m.MovableObject()->fieldElement.GetGridCells(m.position, angle));
        axisStep_.push_back(angle % 180 == 0 ? glm::ivec2(0, 1) : glm::ivec2(1, 0));
    }
    state_.assign(carCells_.size(), 0);
}

bool BoardModel::Gone(int car) const {
    return Offset(car) == kGone;
}

bool BoardModel::Empty() const {
    for (int i = 0; i < CarCount(); ++i)
        if (!Gone(i)) return false;
    return true;
}

std::vector<glm::ivec2> BoardModel::CarCells(int car) const {
    std::vector<glm::ivec2> cells;
    if (Gone(car)) return cells;
    for (glm::ivec2 c : carCells_[static_cast<std::size_t>(car)])
        cells.push_back(c +
                        axisStep_[static_cast<std::size_t>(car)] * static_cast<int>(Offset(car)));
    return cells;
}

std::vector<BoardModel::Direction> BoardModel::Directions(int car) const {
    if (axisStep_[static_cast<std::size_t>(car)].x == 0)
        return {Direction::PlusZ, Direction::MinusZ};
    return {Direction::PlusX, Direction::MinusX};
}

bool BoardModel::TakenByOtherCar(int car, glm::ivec2 c) const {
    for (int j = 0; j < CarCount(); ++j) {
        if (j == car || Gone(j)) continue;
        glm::ivec2 shift = axisStep_[static_cast<std::size_t>(j)] * static_cast<int>(Offset(j));
        for (glm::ivec2 own : carCells_[static_cast<std::size_t>(j)])
            if (own + shift == c) return true;
    }
    return false;
}

BoardModel::Outcome BoardModel::Swipe(int car, Direction direction) {
    if (Gone(car)) return Outcome::Gone;
    const glm::ivec2 axis = axisStep_[static_cast<std::size_t>(car)];
    const glm::ivec2 step = gridStep(direction);
    if (step != axis && step != -axis) return Outcome::NotAlongItsAxis;
    const int sign = step == axis ? 1 : -1;
    const int offset = Offset(car);
    for (int moved = 1;; ++moved) {
        const int next = offset + sign * moved;
        bool allOutside = true;
        for (glm::ivec2 own : carCells_[static_cast<std::size_t>(car)]) {
            glm::ivec2 c = own + axis * next;
            if (!Inside(c)) continue;
            allOutside = false;
            Cell cell = At(c);
            if (cell == Cell::Moving) return Outcome::CrossesMovingObstacle;
            if (cell == Cell::Wall || TakenByOtherCar(car, c)) {
                if (moved == 1) return Outcome::Blocked;
                state_[static_cast<std::size_t>(car)] = static_cast<char>(next - sign);
                return Outcome::Moved;
            }
        }
        if (allOutside) {
            state_[static_cast<std::size_t>(car)] = static_cast<char>(kGone);
            return Outcome::Left;
        }
    }
}

std::optional<LevelSolver::Solution> LevelSolver::Solve(const Level& level, std::size_t stateLimit,
                                                        bool* exhausted) {
    if (exhausted) *exhausted = false;
    BoardModel board(level);
    const std::string start = board.State();

    struct Visit {
        std::string parent;
        Move move;
    };
    std::unordered_map<std::string, Visit> seen;
    seen.emplace(start, Visit{});
    std::deque<std::string> queue{start};
    while (!queue.empty()) {
        std::string s = std::move(queue.front());
        queue.pop_front();
        board.SetState(s);
        if (board.Empty()) {
            Solution solution;
            for (std::string at = s; at != start; at = seen[at].parent)
                solution.moves.push_back(seen[at].move);
            std::reverse(solution.moves.begin(), solution.moves.end());
            return solution;
        }
        for (int car = 0; car < board.CarCount(); ++car) {
            if (board.Gone(car)) continue;
            for (Direction d : board.Directions(car)) {
                board.SetState(s);
                BoardModel::Outcome outcome = board.Swipe(car, d);
                if (outcome != BoardModel::Outcome::Moved && outcome != BoardModel::Outcome::Left)
                    continue;
                if (seen.count(board.State())) continue;
                if (seen.size() >= stateLimit) {
                    if (exhausted) *exhausted = true;
                    return std::nullopt;
                }
                seen.emplace(board.State(), Visit{s, Move{car, d}});
                queue.push_back(board.State());
            }
        }
    }
    return std::nullopt;
}

}  // namespace Kestrel
