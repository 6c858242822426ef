#pragma once
// The board as the solver sees it, and the solver itself. A swiped car slides along its
// own axis until the next cell is taken and stops on the last whole cell it reached, or
// leaves the board when its way to the edge is clear. A swipe whose path would cross a
// moving obstacle's cells is never used, so a solution plays the same whatever phase the
// obstacle is in. The solver finds the fewest swipes that clear a level.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/level/level.h"

namespace Kestrel {

class BoardModel {
  public:
    // A world direction on the board: +z is towards row 0 (up the screen), +x to the right.
    enum class Direction { PlusZ, MinusZ, PlusX, MinusX };
    static const char* Name(Direction d);
    static glm::vec3 WorldVector(Direction d);

    enum class Outcome { Moved, Left, Blocked, CrossesMovingObstacle, NotAlongItsAxis, Gone };

    explicit BoardModel(const Level& level);

    // Where the car's slide ends. Applies the move for Moved and Left.
    Outcome Swipe(int car, Direction direction);
    // The car's cells now (empty once it left).
    std::vector<glm::ivec2> CarCells(int car) const;
    bool Gone(int car) const;
    bool Empty() const;
    int CarCount() const { return static_cast<int>(carCells_.size()); }
    // The directions along a car's axis.
    std::vector<Direction> Directions(int car) const;

    // One signed cell offset per car along its axis; kGone once it left.
    static constexpr std::int8_t kGone = INT8_MIN;
    const std::string& State() const { return state_; }
    void SetState(std::string state) { state_ = std::move(state); }

  private:
    enum class Cell : std::uint8_t { Free, Wall, Moving };
    bool Inside(glm::ivec2 c) const {
        return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < height_;
    }
    Cell At(glm::ivec2 c) const { return cells_[static_cast<std::size_t>(c.y * width_ + c.x)]; }
    std::int8_t Offset(int car) const {
        return static_cast<std::int8_t>(state_[static_cast<std::size_t>(car)]);
    }
    bool TakenByOtherCar(int car, glm::ivec2 c) const;

    int width_ = 0, height_ = 0;
    std::vector<Cell> cells_;
    std::vector<std::vector<glm::ivec2>> carCells_;  // at offset 0
    std::vector<glm::ivec2> axisStep_;               // one cell towards +offset
    std::string state_;
};

class LevelSolver {
  public:
    using Direction = BoardModel::Direction;

    struct Move {
        int car = 0;  // index in the level's movableObjects
        Direction direction = Direction::PlusZ;
        bool operator==(const Move&) const = default;
    };

    struct Solution {
        std::vector<Move> moves;
        int Swipes() const { return static_cast<int>(moves.size()); }
    };

    static constexpr std::size_t kDefaultStateLimit = 4'000'000;

    // The shortest solution, or nothing when the level cannot be cleared (or would need
    // more states than the limit to decide; `exhausted` tells which).
    static std::optional<Solution> Solve(const Level& level,
                                         std::size_t stateLimit = kDefaultStateLimit,
                                         bool* exhausted = nullptr);
};

}  // namespace Kestrel
