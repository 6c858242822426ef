/*
 * Stamps a level's obstacles into a flat grid, row by row, and keeps the cars out of it: a car is
 * its starting cells, a unit step along its axis and one offset, so a move changes a single
 * integer. Swipe checks the grid for obstacles and the other cars through TakenByOtherCar, then
 * writes the offset that CarCells, Gone and Empty read back. Cars are numbered in the order of the
 * level's movableObjects, and the number is not range-checked.
 */
#include "game/level/board_model.h"

#include "game/level/level_loader.h"

namespace Kestrel {

glm::ivec2 BoardModel::GridStep(Direction d) {
    switch (d) {
        case Direction::PlusZ:
            return {0, -1};
        case Direction::MinusZ:
            return {0, 1};
        case Direction::PlusX:
            return {1, 0};
        case Direction::MinusX:
            return {-1, 0};
    }
    return {0, 0};
}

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
    // Where obstacles overlap, the later one in the list wins the cell. Cells off the board are
    // dropped, which keeps the index within cells_.
    for (const ObstacleData& o : level.obstacles) {
        Cell kind = o.Obstacle()->moving ? Cell::Gate : Cell::Wall;
        for (glm::ivec2 c : o.Obstacle()->fieldElement.GetGridCells(
                 o.position, LevelLoader::NormalisedAngle(o.angle)))
            if (Inside(c)) cells_[static_cast<std::size_t>(c.y * width_ + c.x)] = kind;
    }
    for (const MovableObjectData& m : level.movableObjects) {
        int angle = LevelLoader::NormalisedAngle(m.angle);
        carCells_.push_back(m.MovableObject()->fieldElement.GetGridCells(m.position, angle));
        // At 0 and 180 the step is one row down, so a positive offset of such a car means MinusZ;
        // at 90 and 270 it is one column right, PlusX.
        axisStep_.push_back(angle % 180 == 0 ? glm::ivec2(0, 1) : glm::ivec2(1, 0));
    }
    offset_.assign(carCells_.size(), 0);
}

bool BoardModel::Gone(int car) const {
    return offset_[static_cast<std::size_t>(car)] == kGone;
}

bool BoardModel::Empty() const {
    for (int i = 0; i < CarCount(); ++i)
        if (!Gone(i)) return false;
    return true;
}

std::vector<glm::ivec2> BoardModel::CarCells(int car) const {
    std::vector<glm::ivec2> cells;
    // kGone is a marker, not a distance, so it must be caught before the offset is multiplied into
    // cells.
    if (Gone(car)) return cells;
    for (glm::ivec2 c : carCells_[static_cast<std::size_t>(car)])
        cells.push_back(c + axisStep_[static_cast<std::size_t>(car)] *
                                offset_[static_cast<std::size_t>(car)]);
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
        for (glm::ivec2 own : CarCells(j))
            if (own == c) return true;
    }
    return false;
}

BoardModel::Outcome BoardModel::Swipe(int car, Direction direction, GateUse gates) {
    if (Gone(car)) return Outcome::Gone;
    const glm::ivec2 axis = axisStep_[static_cast<std::size_t>(car)];
    const glm::ivec2 step = GridStep(direction);
    if (step != axis && step != -axis) return Outcome::NotAlongItsAxis;
    // A PlusZ swipe of a vertical car has step (0, -1) against axis (0, 1), so its offset counts
    // down.
    const int sign = step == axis ? 1 : -1;
    int& offset = offset_[static_cast<std::size_t>(car)];
    // Going one cell at a time keeps the car from jumping over anything. With cells in rows 2 and
    // 3 and a wall in row 5, the first step covers 3 and 4, the second meets the wall, and the
    // offset grows by 2 - 1 = 1.
    for (int moved = 1;; ++moved) {
        const int next = offset + sign * moved;
        bool allOutside = true;
        for (glm::ivec2 own : carCells_[static_cast<std::size_t>(car)]) {
            glm::ivec2 c = own + axis * next;
            if (!Inside(c)) continue;
            allOutside = false;
            const Cell cell = At(c);
            const bool wall = cell == Cell::Wall || (cell == Cell::Gate && gates != GateUse::Open);
            if (wall || TakenByOtherCar(car, c)) {
                if (moved == 1) return Outcome::Blocked;
                offset = next - sign;
                return Outcome::Moved;
            }
        }
        // One cell still on the board keeps the slide going, and it can yet be stopped there.
        if (allOutside) {
            offset = kGone;
            return Outcome::Left;
        }
    }
}

}  // namespace Kestrel
