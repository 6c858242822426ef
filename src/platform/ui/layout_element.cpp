/*
 * Pushes the preferred sizes into the node. The setters apply at once only while the element is
 * active and enabled; otherwise the stored value waits for the next apply().
 */
#include "platform/ui/layout_element.h"

#include "platform/core/scene_object.h"
#include "platform/ui/rect_node.h"

namespace gridlock {

namespace {
// Anything below zero means "not set"; keep one spelling of it.
float preferred(float value) {
    return value < 0.f ? LayoutElement::kUnset : value;
}
}  // namespace

void LayoutElement::setPreferredWidth(float width) {
    preferredWidth_ = preferred(width);
    if (isActiveAndEnabled()) apply();
}

void LayoutElement::setPreferredHeight(float height) {
    preferredHeight_ = preferred(height);
    if (isActiveAndEnabled()) apply();
}

void LayoutElement::apply() {
    RectNode* node = getComponent<RectNode>();
    if (!node || (preferredWidth_ < 0.f && preferredHeight_ < 0.f)) return;
    // An unset side is given the node's current size, so setSize() leaves it unchanged.
    glm::vec2 size = node->size();
    glm::vec2 wanted(preferredWidth_ < 0.f ? size.x : preferredWidth_,
                     preferredHeight_ < 0.f ? size.y : preferredHeight_);
    // Skipping equal sizes spares the node a subtree layout every late frame.
    if (wanted != size) node->setSize(wanted);
}

}  // namespace gridlock
