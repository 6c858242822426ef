/*
 * Finds or creates the rectangle node a graphic is drawn in, and mixes its own colour with the
 * tint and group transparency.
 */
#include "platform/ui/graphic.h"

#include "platform/core/scene_object.h"
#include "platform/ui/rect_node.h"

namespace gridlock {

RectNode& Graphic::node() {
    RectNode* n = getComponent<RectNode>();
    if (!n) n = object().addComponent<RectNode>();
    return *n;
}

// Unlike the mutable overload this adds nothing, so it can return null.
const RectNode* Graphic::node() const {
    return getComponent<RectNode>();
}

Color Graphic::drawnColor(float groupAlpha) const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b,
            color_.a * tint_.a * groupAlpha};
}

}  // namespace gridlock
