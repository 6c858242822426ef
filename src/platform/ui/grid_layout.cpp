/*
 * Gathers the active children that carry a RectNode, works out columns and rows from the node's
 * current width, then writes each child's anchors, size and position. Child order in the transform
 * is cell order. No cell placement is kept between calls, so every call redoes the whole grid.
 */
#include "platform/ui/grid_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/ui/rect_node.h"

namespace gridlock {

void GridLayout::layout() {
    RectNode* self = getComponent<RectNode>();
    if (!self) return;
    std::vector<RectNode*> cells;
    Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        SceneObject& child = t.child(i)->object();
        if (!child.activeSelf()) continue;
        if (RectNode* n = child.getComponent<RectNode>()) cells.push_back(n);
    }
    glm::vec2 size = self->size();
    float inner = size.x - padding_.x - padding_.y;
    int cols = columns_;
    // n cells need only n - 1 gaps, so one spacing is added before dividing: inner width 320,
    // cells 100, spacing 10 gives 330 / 110 = 3 columns.
    if (cols <= 0)
        cols = std::max(
            1, static_cast<int>(std::floor((inner + spacing_.x) / (cellSize_.x + spacing_.x))));
    int count = static_cast<int>(cells.size());
    usedColumns_ = std::min(cols, std::max(count, 1));
    // Rounds up: 7 cells in 3 columns make (7 + 2) / 3 = 3 rows.
    rows_ = count == 0 ? 0 : (count + cols - 1) / cols;
    float gridWidth = static_cast<float>(usedColumns_) * cellSize_.x +
                      static_cast<float>(usedColumns_ - 1) * spacing_.x;
    float startX = padding_.x;
    if (alignment_ == GridAlignment::UpperCenter) startX += (inner - gridWidth) * 0.5f;
    for (int i = 0; i < count; ++i) {
        RectNode* n = cells[static_cast<std::size_t>(i)];
        int col = i % cols, row = i / cols;
        // Cells hang from the parent's top-left corner.
        n->setAnchors({0.f, 1.f}, {0.f, 1.f});
        n->setSizeDelta(cellSize_);
        glm::vec2 pivot = n->pivot();
        float x =
            startX + static_cast<float>(col) * (cellSize_.x + spacing_.x) + pivot.x * cellSize_.x;
        // Up is positive, so later rows get more negative. The anchored position places the pivot,
        // not a corner: a 100-unit cell with pivot 0.5 starts at y = -50.
        float y = -(padding_.z + static_cast<float>(row) * (cellSize_.y + spacing_.y)) -
                  (1.f - pivot.y) * cellSize_.y;
        n->setAnchoredPosition({x, y});
    }
}

}  // namespace gridlock
