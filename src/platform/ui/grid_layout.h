#pragma once
// Places the active child nodes of its node in a grid of equal cells, row by row from the
// top left, while the component is enabled (every late frame, and at once on layout()).
// Switching it off leaves the children where it put them.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace gridlock {

enum class GridAlignment { UpperLeft, UpperCenter };

class GridLayout : public Component {
  public:
    glm::vec2 cellSize() const { return cellSize_; }
    void setCellSize(glm::vec2 s) { cellSize_ = s; }
    glm::vec2 spacing() const { return spacing_; }
    void setSpacing(glm::vec2 s) { spacing_ = s; }
    // left, right, top, bottom
    glm::vec4 padding() const { return padding_; }
    void setPadding(glm::vec4 p) { padding_ = p; }
    // 0: as many columns as fit the width.
    int columns() const { return columns_; }
    void setColumns(int c) { columns_ = c < 0 ? 0 : c; }
    GridAlignment alignment() const { return alignment_; }
    void setAlignment(GridAlignment a) { alignment_ = a; }

    void layout();
    // Rows and columns used by the last layout().
    int rowCount() const { return rows_; }
    int columnCount() const { return usedColumns_; }

  protected:
    void onEnabled() override { layout(); }
    void onLateFrame() override { layout(); }

  private:
    glm::vec2 cellSize_{100.f, 100.f};
    glm::vec2 spacing_{0.f};
    glm::vec4 padding_{0.f};
    int columns_ = 0;
    GridAlignment alignment_ = GridAlignment::UpperLeft;
    int rows_ = 0, usedColumns_ = 0;
};

}  // namespace gridlock
