/*
 * Collects the root canvases of one mode into a scratch list, orders them, then walks each tree so
 * that its graphics append to the draw list with the matrix, alpha and clip found on the way down.
 * Both lists are static and cleared at the start of each call, so their storage is reused and no
 * order carries over.
 */
#include "platform/ui/canvas_drawer.h"

#include <vector>

#include "platform/core/camera.h"
#include "platform/core/small_sort.h"
#include "platform/ui/canvas_walk.h"

namespace gridlock {

namespace {
void drawCanvas(Canvas& canvas, bool screen, DrawList& out) {
    auto visit = [&](Graphic& g, const canvas_walk::State& s) {
        if (s.alpha <= 0.f) return;
        if (s.clipped && (s.clip.width <= 0.f || s.clip.height <= 0.f)) return;
        // The clip pointer refers to the walk's own state, which ends with that step of the walk.
        GraphicOutput o{out, g.transform().localToWorld(), s.alpha, s.clipped ? &s.clip : nullptr};
        g.draw(o);
    };
    canvas_walk::walk(canvas.object(), {}, screen, visit);
}
}  // namespace

void CanvasDrawer::ensure() {
    static CanvasDrawer drawer;
}

void CanvasDrawer::drawWorld(const Camera& camera, DrawList& out) {
    static std::vector<std::pair<float, Canvas*>> order;
    order.clear();
    glm::vec3 eye = camera.transform().position();
    for (Canvas* c : Canvas::roots())
        if (c->mode() == CanvasMode::WorldSpace && camera.seesLayer(c->object().layer()))
            order.emplace_back(glm::length(c->transform().position() - eye), c);
    // Descending distance: canvases at 9 and 4 units draw in that order, so the nearer one covers
    // the farther.
    stableSortSmall(order.begin(), order.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first > b.first;
        return a.second->sortOrder() < b.second->sortOrder();
    });
    for (auto& [distance, canvas] : order)
        drawCanvas(*canvas, false, out);
}

void CanvasDrawer::drawScreen(DrawList& out) {
    static std::vector<Canvas*> order;
    order.clear();
    for (Canvas* c : Canvas::roots())
        if (c->mode() == CanvasMode::ScreenSpace) order.push_back(c);
    stableSortSmall(order.begin(), order.end(),
                    [](Canvas* a, Canvas* b) { return a->sortOrder() < b->sortOrder(); });
    for (Canvas* c : order) {
        c->refresh();
        drawCanvas(*c, true, out);
    }
}

}  // namespace gridlock
