/*
 * Turns a footprint in cells into picture rectangles and into the board cells it covers at a
 * quarter turn. The anchor is the footprint's first cell, and the other cells turn around it.
 */
#include "game/level/field_element.h"

#include "platform/core/log.h"

namespace Kestrel {

float FieldElement::GetWidth(float cellSize) const {
    return static_cast<float>(size.x) * cellSize - 2.f * horizontalOffset;
}

float FieldElement::GetHeight(float cellSize) const {
    return static_cast<float>(size.y) * cellSize - 2.f * verticalOffset;
}

gridlock::Rect FieldElement::GetFullRect(float startX, float startY, float cellSize) const {
    return {startX, startY, static_cast<float>(size.x) * cellSize,
            static_cast<float>(size.y) * cellSize};
}

// Each offset shifts the corner once and shortens the side twice, so the margins on opposite sides
// stay equal.
gridlock::Rect FieldElement::GetRect(float startX, float startY, float cellSize) const {
    return {startX + horizontalOffset, startY + verticalOffset, GetWidth(cellSize),
            GetHeight(cellSize)};
}

glm::vec2 FieldElement::GetOffset(float cellSize, int angle) {
    // A picture turned about its anchor cell's corner swings off that cell; at 90 it lands one
    // cell to the left, and the shift by cellSize in x brings it back.
    switch (angle) {
        case 0:
            return {0.f, 0.f};
        case 90:
            return {cellSize, 0.f};
        case 180:
            return {cellSize, cellSize};
        case 270:
            return {0.f, cellSize};
        default:
            gridlock::Log::error("Incorect angle in GetOffset");
            return {0.f, 0.f};
    }
}

std::vector<glm::ivec2> FieldElement::GetGridCells(glm::ivec2 p, int angle) const {
    std::vector<glm::ivec2> cells;
    if (angle != 0 && angle != 90 && angle != 180 && angle != 270) {
        gridlock::Log::error("Incorect angle in GetGridCells");
        return cells;
    }
    cells.reserve(static_cast<std::size_t>(size.x * size.y));
    for (int i = 0; i < size.x; ++i) {
        for (int j = 0; j < size.y; ++j) {
            switch (angle) {
                case 0:
                    cells.push_back({p.x + i, p.y + j});
                    break;
                case 90:
                    cells.push_back({p.x - j, p.y + i});
                    break;
                case 180:
                    cells.push_back({p.x - i, p.y - j});
                    break;
                default:  // 270
                    // Cell (i, j) of the footprint turns to (j, -i). A 1 by 3 footprint anchored
                    // at (4, 2) covers (4, 2), (5, 2) and (6, 2) here, and x 4, 3 and 2 at 90.
                    cells.push_back({p.x + j, p.y - i});
                    break;
            }
        }
    }
    return cells;
}

}  // namespace Kestrel
