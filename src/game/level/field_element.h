#pragma once
// The footprint of a car or obstacle kind and its picture for a level-authoring view.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/geometry.h"

namespace Kestrel {

class FieldElement {
  public:
    FieldElement() = default;
    FieldElement(std::string texturePath, float horizontal, float vertical, glm::ivec2 footprint)
        : texture(std::move(texturePath)),
          horizontalOffset(horizontal),
          verticalOffset(vertical),
          size(footprint) {}

    const std::string& Texture() const { return texture; }
    float HorizontalOffset() const { return horizontalOffset; }
    float VerticalOffset() const { return verticalOffset; }
    glm::ivec2 Size() const { return size; }

    float GetWidth(float cellSize) const;
    float GetHeight(float cellSize) const;
    gridlock::Rect GetFullRect(float startX, float startY, float cellSize) const;
    gridlock::Rect GetRect(float startX, float startY, float cellSize) const;
    // The shift of a rotated picture in an authoring view, whose y axis points down the board.
    static glm::vec2 GetOffset(float cellSize, int angle);
    // The cells covered when anchored at currentPosition with this angle; empty for an
    // angle other than 0, 90, 180 and 270.
    std::vector<glm::ivec2> GetGridCells(glm::ivec2 currentPosition, int angle) const;

  private:
    std::string texture;  // picture path, for authoring views only
    float horizontalOffset = 0.f;
    float verticalOffset = 0.f;
    glm::ivec2 size{1, 1};
};

}  // namespace Kestrel
