#pragma once
// An interface element under a parent, placed the way the pages lay out their parts: one
// anchor point, a pivot, a size and the offset from the anchor (reference units).

#include <string>

#include <glm/glm.hpp>

#include "platform/core/scene_object.h"
#include "platform/ui/rect_node.h"

namespace Kestrel::Content {

inline gridlock::RectNode* Node(const std::string& name, gridlock::Transform& parent,
                                glm::vec2 anchor, glm::vec2 pivot, glm::vec2 size,
                                glm::vec2 position) {
    gridlock::SceneObject* object = gridlock::SceneObject::create(name, &parent);
    auto* node = object->addComponent<gridlock::RectNode>();
    node->setAnchors(anchor, anchor);
    node->setPivot(pivot);
    node->setSize(size);
    node->setAnchoredPosition(position);
    return node;
}

}  // namespace Kestrel::Content
