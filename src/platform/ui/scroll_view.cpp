/*
 * Scrolls by moving the content's anchored y; no separate offset is stored. Drags and normalised
 * positions both end in setOffset(), which clamps against the sizes of that moment. Without a
 * viewport or content the range is 0.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/clip_rect.h"
#include "platform/ui/rect_node.h"

namespace gridlock {

void ScrollView::setViewport(RectNode* viewport) {
    viewport_ = viewport;
    // A clip already on the viewport is reused, so setting it again adds no second one.
    if (viewport && !viewport->getComponent<ClipRect>())
        viewport->object().addComponent<ClipRect>();
}

void ScrollView::setContent(RectNode* content) {
    content_ = content;
}

float ScrollView::maxOffset() const {
    RectNode* v = viewport_.get();
    RectNode* c = content_.get();
    if (!v || !c) return 0.f;
    return std::max(0.f, c->size().y - v->size().y);
}

float ScrollView::offset() const {
    RectNode* c = content_.get();
    return c ? c->anchoredPosition().y : 0.f;
}

void ScrollView::setOffset(float offset) {
    RectNode* c = content_.get();
    if (!c) return;
    glm::vec2 p = c->anchoredPosition();
    c->setAnchoredPosition({p.x, std::clamp(offset, 0.f, maxOffset())});
}

float ScrollView::verticalNormalizedPosition() const {
    float m = maxOffset();
    // The normalised value runs against the offset: 50 of 200 gives 1 - 0.25 = 0.75.
    return m <= 0.f ? 1.f : 1.f - offset() / m;
}

void ScrollView::setVerticalNormalizedPosition(float v) {
    setOffset((1.f - std::clamp(v, 0.f, 1.f)) * maxOffset());
}

void ScrollView::onPointerDrag(const PointerEvent& e) {
    RectNode* c = content_.get();
    if (!c || !isActiveAndEnabled()) return;
    // Pointer deltas are pixels; the content moves in its parent's units.
    float scale = 1.f;
    if (RectNode* parent = c->parentNode()) {
        // The parent's world scale converts the units: at scale 2 a drag of 10 pixels moves the
        // content 5 units. A zero scale is replaced by 1 to avoid dividing by it.
        glm::vec3 s = parent->transform().lossyScale();
        scale = s.y != 0.f ? s.y : 1.f;
    }
    setOffset(offset() + e.delta.y / scale);
}

}  // namespace gridlock
