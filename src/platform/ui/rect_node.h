#pragma once
// The layout of an interface element, in canvas units. Inside its parent's rectangle the
// anchors (fractions of the parent, lower-left to upper-right) mark a reference area; the
// element's size is that area's size plus sizeDelta, and its pivot (fractions of its own
// rectangle) sits at anchoredPosition from the anchor reference point (the point of the
// anchor area at the pivot fractions). The z of anchoredPosition3D is a depth.
//
// The node drives its object's local position: the transform's origin is the pivot, so
// children, scale and rotation work about the pivot. Writing the transform's local position
// directly (a tween, a re-parent that keeps the world placement) is picked up: the anchored
// position is worked back from it.

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/core/geometry.h"

namespace gridlock {

class Canvas;

class RectNode : public Component {
  public:
    glm::vec2 anchorMin() const { return anchorMin_; }
    glm::vec2 anchorMax() const { return anchorMax_; }
    glm::vec2 pivot() const { return pivot_; }
    glm::vec2 sizeDelta() const { return sizeDelta_; }
    glm::vec2 anchoredPosition() const { return glm::vec2(anchoredPosition3D()); }
    glm::vec3 anchoredPosition3D() const;

    void setAnchorMin(glm::vec2 a);
    void setAnchorMax(glm::vec2 a);
    void setAnchors(glm::vec2 min, glm::vec2 max);
    void setPivot(glm::vec2 p);
    void setSizeDelta(glm::vec2 d);
    // Sets sizeDelta so that the rectangle has this size under the current anchors.
    void setSize(glm::vec2 size);
    void setAnchoredPosition(glm::vec2 p);  // keeps the depth
    void setAnchoredPosition3D(glm::vec3 p);
    // Anchors spread over the whole parent, no offsets.
    void stretchToParent();

    glm::vec2 size() const;
    // The rectangle in the node's own space: the pivot is the origin.
    Rect rect() const;
    // Corners in world space: lower-left, lower-right, upper-right, upper-left. For a
    // screen-space canvas world space is screen pixels.
    void worldCorners(glm::vec3 (&out)[4]) const;
    glm::vec2 worldCenter() const;

    RectNode* parentNode() const;
    // The nearest canvas at or above this node.
    Canvas* canvas() const;

    // Re-applies this node's placement and that of its subtree (after the parent changed
    // size, for example). Setters do this themselves.
    void layoutSubtree();

  protected:
    void onCreated() override;

  private:
    friend class Canvas;
    void adoptTransform() const;
    glm::vec2 anchorReference() const;
    void place();

    glm::vec2 anchorMin_{0.5f};
    glm::vec2 anchorMax_{0.5f};
    glm::vec2 pivot_{0.5f};
    glm::vec2 sizeDelta_{100.f, 100.f};
    mutable glm::vec3 anchored_{0.f};
    // The local position last written, to notice writes made by others.
    mutable glm::vec3 written_{0.f};
    mutable bool placed_ = false;
};

}  // namespace gridlock
