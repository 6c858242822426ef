/*
 * Compares the node's unscaled size with the parent's room and writes the smaller ratio as its
 * scale: 1200 units into 900 gives 0.75.
 */
#include "platform/ui/scale_to_fit.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/rect_node.h"

namespace gridlock {

float ScaleToFit::fit() {
    auto* node = getComponent<RectNode>();
    RectNode* parent = node ? node->parentNode() : nullptr;
    if (!node || !parent) return 1.f;
    const glm::vec2 room = parent->size() - margin_;
    const glm::vec2 size = node->size();
    float scale = 1.f;
    if (size.x > 0.f) scale = std::min(scale, room.x / size.x);
    if (size.y > 0.f) scale = std::min(scale, room.y / size.y);
    // Keeps the scale positive when the margin uses up the parent.
    scale = std::max(scale, 0.01f);
    transform().setLocalScale(glm::vec3(scale, scale, 1.f));
    return scale;
}

}  // namespace gridlock
