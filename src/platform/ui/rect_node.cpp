/*
 * Computes an element's size and local position from its anchors, pivot and offsets. Sizes are not
 * stored but worked out by walking up the parents, while positions are written into transforms, so
 * a change of geometry must place the whole subtree again. Every setter that does so first calls
 * adoptTransform(), which takes in moves made directly on the transform, then changes its fields
 * and places the node.
 */
#include "platform/ui/rect_node.h"

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"

namespace gridlock {

RectNode* RectNode::parentNode() const {
    SceneObject* parent = object().parentObject();
    return parent ? parent->getComponent<RectNode>() : nullptr;
}

Canvas* RectNode::canvas() const {
    return object().getComponentInParent<Canvas>();
}

// Recurses up to the root, whose size is just its sizeDelta. With a parent 400 wide, anchors 0 to
// 1 and sizeDelta -20, the width is 400 - 20 = 380.
glm::vec2 RectNode::size() const {
    RectNode* parent = parentNode();
    glm::vec2 parentSize = parent ? parent->size() : glm::vec2(0.f);
    return (anchorMax_ - anchorMin_) * parentSize + sizeDelta_;
}

Rect RectNode::rect() const {
    glm::vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The point is in the parent's own space, where the parent's pivot is the origin. A centred parent
// 400 wide spans -200 to 200; anchors 0.25 and 0.75 mark -100 to 100, and pivot 0 picks -100.
glm::vec2 RectNode::anchorReference() const {
    RectNode* parent = parentNode();
    if (!parent) return glm::vec2(0.f);
    Rect pr = parent->rect();
    glm::vec2 ps(pr.width, pr.height);
    glm::vec2 lo = glm::vec2(pr.x, pr.y) + anchorMin_ * ps;
    glm::vec2 hi = glm::vec2(pr.x, pr.y) + anchorMax_ * ps;
    return lo + (hi - lo) * pivot_;
}

// Const because getters need it too; it updates only the mutable placement fields and never moves
// the transform.
void RectNode::adoptTransform() const {
    glm::vec3 local = transform().localPosition();
    // A local position equal to the last one written means no outside move, so anchored_ still
    // holds.
    if (placed_ && local == written_) return;
    if (!placed_) {
        // A new node starts on its anchor reference point.
        anchored_ = {0.f, 0.f, local.z};
    } else {
        // Someone else moved the transform: that is the truth now.
        anchored_ = local - glm::vec3(anchorReference(), 0.f);
    }
    written_ = local;
    placed_ = true;
}

glm::vec3 RectNode::anchoredPosition3D() const {
    if (!parentNode()) return transform().localPosition();
    adoptTransform();
    return anchored_;
}

void RectNode::place() {
    // A root node (a canvas) is placed by its canvas or by whoever made it.
    if (!parentNode()) return;
    adoptTransform();
    // The reference point has no depth, so anchored_.z becomes the local z unchanged.
    written_ = glm::vec3(anchorReference(), 0.f) + anchored_;
    transform().setLocalPosition(written_);
}

void RectNode::layoutSubtree() {
    place();
    Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i)
        if (RectNode* child = t.child(i)->object().getComponent<RectNode>()) child->layoutSubtree();
}

void RectNode::onCreated() {
    layoutSubtree();
}

void RectNode::setAnchorMin(glm::vec2 a) {
    setAnchors(a, anchorMax_);
}

void RectNode::setAnchorMax(glm::vec2 a) {
    setAnchors(anchorMin_, a);
}

void RectNode::setAnchors(glm::vec2 min, glm::vec2 max) {
    // Must come before the new anchors are stored: an outside move has to be worked back from the
    // old reference point, or the node would jump.
    adoptTransform();
    anchorMin_ = min;
    anchorMax_ = max;
    layoutSubtree();
}

void RectNode::setPivot(glm::vec2 p) {
    adoptTransform();
    pivot_ = p;
    layoutSubtree();
}

void RectNode::setSizeDelta(glm::vec2 d) {
    adoptTransform();
    sizeDelta_ = d;
    layoutSubtree();
}

void RectNode::setSize(glm::vec2 s) {
    RectNode* parent = parentNode();
    glm::vec2 parentSize = parent ? parent->size() : glm::vec2(0.f);
    // Solves size() for sizeDelta: 300 wanted in a 400-wide parent with anchors 0 to 1 gives -100.
    setSizeDelta(s - (anchorMax_ - anchorMin_) * parentSize);
}

void RectNode::setAnchoredPosition(glm::vec2 p) {
    setAnchoredPosition3D({p.x, p.y, anchoredPosition3D().z});
}

void RectNode::setAnchoredPosition3D(glm::vec3 p) {
    // Without a parent node there is no reference point, so the anchored position is the local
    // position itself.
    if (!parentNode()) {
        transform().setLocalPosition(p);
        return;
    }
    adoptTransform();
    anchored_ = p;
    place();
}

void RectNode::stretchToParent() {
    // Picks up a depth written straight to the transform, which the reset of x and y below keeps.
    adoptTransform();
    anchorMin_ = glm::vec2(0.f);
    anchorMax_ = glm::vec2(1.f);
    sizeDelta_ = glm::vec2(0.f);
    anchored_ = glm::vec3(0.f, 0.f, anchored_.z);
    layoutSubtree();
}

void RectNode::worldCorners(glm::vec3 (&out)[4]) const {
    Rect r = rect();
    const glm::mat4& m = transform().localToWorld();
    out[0] = glm::vec3(m * glm::vec4(r.x, r.y, 0.f, 1.f));
    out[1] = glm::vec3(m * glm::vec4(r.xMax(), r.y, 0.f, 1.f));
    out[2] = glm::vec3(m * glm::vec4(r.xMax(), r.yMax(), 0.f, 1.f));
    out[3] = glm::vec3(m * glm::vec4(r.x, r.yMax(), 0.f, 1.f));
}

glm::vec2 RectNode::worldCenter() const {
    glm::vec3 c[4];
    worldCorners(c);
    // The midpoint of a diagonal is the centre even when the node is rotated or scaled.
    return glm::vec2((c[0] + c[2]) * 0.5f);
}

}  // namespace gridlock
