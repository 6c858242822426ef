#pragma once
// The board as the solver's search sees it: each car reduced to one coordinate along its
// own axis, the cells held as one bit mask per row and per column, and a position packed
// into a few machine words. A slide is a bit scan, and the lower bound that guides the
// search (cars left plus one swipe for each lock of cars that block each other) costs a few
// mask operations per car. The rules are those of BoardModel; the tests hold the two
// against each other.

#include <array>
#include <cstdint>
#include <vector>

#include "game/level/level.h"

namespace Kestrel {

// How moving gates are treated. Closed: every gate is a wall. Timed: before each swipe the
// player picks whether the gates it meets are up (a wall) or down (an empty cell), as one
// who waits for the right moment can.
enum class GateRule { Closed, Timed };

// What a swipe needs of the gates on its way.
enum class GateUse : std::uint8_t { Any, Closed, Open };

class SearchBoard {
  public:
    static constexpr int kMaxCars = 64;
    static constexpr int kMaxSide = 30;  // the loader's limit: a line fits in 32 bits
    static constexpr int kGone = -1;

    struct Car {
        bool horizontal = false;  // slides along x (rows); else along y (columns)
        int line = 0;             // first row (horizontal) or column (vertical) it covers
        int width = 1;            // rows or columns it covers
        int length = 2;           // cells along its axis
        int start = 0;            // its first cell along its axis at the level's start
        int minPos = 0;           // range its first cell can take between walls
        int maxPos = 0;
        // A side it can ever leave by: no wall (for GateRule::Closed, no gate either) on
        // its lines beyond it. Walls never move and a car never passes one.
        bool exitLow = false, exitHigh = false;
        // Where its field sits in a packed position.
        int word = 0, shift = 0, bits = 0;
    };

    // Every cell of the board as masks: along[0][y] holds the x bits of row y, along[1][x]
    // the y bits of column x.
    struct Masks {
        std::array<std::array<std::uint32_t, kMaxSide>, 2> along{};
    };

    // The result of one swipe: the car's new first cell, kGone, or its old one when blocked.
    struct Slide {
        int to = 0;
        GateUse gates = GateUse::Any;
    };

    SearchBoard(const Level& level, GateRule rule);

    // False when the level cannot be searched this way (more than kMaxCars cars).
    bool Supported() const { return supported_; }
    int CarCount() const { return static_cast<int>(cars_.size()); }
    const Car& car(int i) const { return cars_[static_cast<std::size_t>(i)]; }
    int Words() const { return words_; }
    GateRule Rule() const { return rule_; }
    bool HasGates() const { return hasGates_; }
    // Some car can never leave whatever the others do.
    bool HasStuckCar() const;

    // Positions: one first cell per car, kGone once it left.
    using Positions = std::array<int, kMaxCars>;
    Positions StartPositions() const;
    void Pack(const Positions& p, std::uint64_t* out) const;
    void Unpack(const std::uint64_t* in, Positions& p) const;
    int Field(const std::uint64_t* in, int car) const;
    void SetField(std::uint64_t* words, int car, int pos) const;

    // The cars' cells (without walls) and which car holds each cell.
    void Fill(const Positions& p, Masks& m, std::int8_t* owner) const;
    void Place(int car, int pos, Masks& m, std::int8_t* owner, bool on) const;

    // The swipes of one car towards its low or high end: one, or with GateRule::Timed two
    // when the gates on its way change where it stops. Returns how many were written.
    int Slides(const Masks& m, const Positions& p, int car, bool high, Slide out[2]) const;

    // A lower bound on the swipes that clear the board: never more than the fewest.
    int LowerBound(const Masks& m, const Positions& p, const std::int8_t* owner) const;

    int Cells() const { return width_ * height_; }
    int Width() const { return width_; }

  private:
    int SlideWith(const Masks& m, const Car& c, int pos, bool high, bool gatesUp) const;
    std::uint32_t Line(const Masks& m, const Car& c, int k) const {
        return m.along[c.horizontal ? 0 : 1][static_cast<std::size_t>(c.line + k)];
    }

    int width_ = 0, height_ = 0;
    GateRule rule_ = GateRule::Closed;
    bool supported_ = true;
    bool hasGates_ = false;
    int words_ = 1;
    std::vector<Car> cars_;
    Masks walls_, gates_;
};

}  // namespace Kestrel
