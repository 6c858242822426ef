/*
 * Turns the safe area from pixels into anchor fractions and remembers the screen values used, so
 * late frames lay out again only when one of them changes.
 */
#include "platform/ui/safe_area.h"

#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/ui/rect_node.h"

namespace gridlock {

void SafeArea::apply() {
    RectNode* n = getComponent<RectNode>();
    if (!n) return;
    Rect area = Screen::safeArea();
    float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    last_ = area;
    lastWidth_ = Screen::width();
    lastHeight_ = Screen::height();
    // An area.y of 96 on a screen 1920 high gives a lower anchor of 0.05.
    n->setAnchors({area.x / w, area.y / h}, {area.xMax() / w, area.yMax() / h});
    n->setSizeDelta(glm::vec2(0.f));
    n->setAnchoredPosition(glm::vec2(0.f));
}

void SafeArea::onLateFrame() {
    if (Screen::safeArea() != last_ || Screen::width() != lastWidth_ ||
        Screen::height() != lastHeight_)
        apply();
}

}  // namespace gridlock
