#pragma once
// Visits the graphics of a canvas tree in drawing order (parents before children, siblings
// in order; later ones are on top), with what the tree above them says: group alpha,
// clipping, pointer input. Shared by drawing and hit testing. Internal to the UI module.

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/clip_rect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/transparency_group.h"

namespace gridlock::canvas_walk {

struct State {
    float alpha = 1.f;
    bool clipped = false;
    Rect clip;
    bool pointerInput = true;   // canvases on the way allow pointer hits
    bool blocksPointer = true;  // transparency groups on the way let hits through
};

inline Rect boundsOf(const RectNode& node) {
    glm::vec3 c[4];
    node.worldCorners(c);
    glm::vec2 lo(c[0]), hi(c[0]);
    for (const glm::vec3& p : c) {
        lo = glm::min(lo, glm::vec2(p));
        hi = glm::max(hi, glm::vec2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

inline Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

template <class Visit>
void walk(SceneObject& o, State state, bool screenSpace, Visit& visit) {
    if (!o.activeInHierarchy() || o.isDestroyQueued()) return;
    if (Canvas* c = o.getComponent<Canvas>()) {
        if (!c->enabled()) return;
        if (!c->pointerInputEnabled()) state.pointerInput = false;
    }
    if (auto* g = o.getComponent<TransparencyGroup>(); g && g->isActiveAndEnabled()) {
        state.alpha *= g->alpha();
        if (!g->blocksPointer()) state.blocksPointer = false;
    }
    if (screenSpace) {
        if (auto* clip = o.getComponent<ClipRect>(); clip && clip->isActiveAndEnabled()) {
            if (RectNode* n = o.getComponent<RectNode>()) {
                Rect r = boundsOf(*n);
                state.clip = state.clipped ? intersect(state.clip, r) : r;
                state.clipped = true;
            }
        }
    }
    for (const auto& component : o.components())
        if (auto* g = dynamic_cast<Graphic*>(component.get()); g && g->isActiveAndEnabled())
            visit(*g, state);
    Transform& t = o.transform();
    for (int i = 0; i < t.childCount(); ++i)
        walk(t.child(i)->object(), state, screenSpace, visit);
}

}  // namespace gridlock::canvas_walk
