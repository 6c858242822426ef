#pragma once
// The board's rules, one swipe at a time, written for reading rather than speed. A swiped
// car slides along its own axis until the next cell is taken and stops on the last whole
// cell it reached, or leaves the board when its way to the edge is clear. A moving gate is
// a wall while it is up and an empty cell while it is down. The solver's search follows
// the same rules on a packed board (search_board.h); the tests hold the two together.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/level/level.h"
#include "game/level/search_board.h"

namespace Kestrel {

class BoardModel {
  public:
    // A world direction on the board: +z is towards row 0 (up the screen), +x to the right.
    enum class Direction { PlusZ, MinusZ, PlusX, MinusX };
    static const char* Name(Direction d);
    static glm::vec3 WorldVector(Direction d);
    static glm::ivec2 GridStep(Direction d);

    enum class Outcome { Moved, Left, Blocked, NotAlongItsAxis, Gone };

    explicit BoardModel(const Level& level);

    // Where the car's slide ends, with the gates up (GateUse::Any or Closed) or down (Open).
    // Applies the move for Moved and Left.
    Outcome Swipe(int car, Direction direction, GateUse gates = GateUse::Closed);
    // The car's cells now (empty once it left).
    std::vector<glm::ivec2> CarCells(int car) const;
    bool Gone(int car) const;
    bool Empty() const;
    int CarCount() const { return static_cast<int>(carCells_.size()); }
    // The directions along a car's axis.
    std::vector<Direction> Directions(int car) const;

  private:
    enum class Cell : std::uint8_t { Free, Wall, Gate };
    static constexpr int kGone = INT32_MIN;
    bool Inside(glm::ivec2 c) const {
        return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < height_;
    }
    Cell At(glm::ivec2 c) const { return cells_[static_cast<std::size_t>(c.y * width_ + c.x)]; }
    bool TakenByOtherCar(int car, glm::ivec2 c) const;

    int width_ = 0, height_ = 0;
    std::vector<Cell> cells_;
    std::vector<std::vector<glm::ivec2>> carCells_;  // at offset 0
    std::vector<glm::ivec2> axisStep_;               // one cell towards +offset
    std::vector<int> offset_;                        // cells moved along the axis, or kGone
};

}  // namespace Kestrel
