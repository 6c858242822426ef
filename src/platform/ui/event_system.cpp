/*
 * Turns raw pointer events into calls on handler components. A Down raycasts the canvases and
 * stores, per pointer id, the receivers found by climbing from the hit graphic; Drag and Up then
 * go to those stored receivers, wherever the pointer is. Only an Up raycasts again, to decide
 * whether the press was a click. Enabling an instance makes it both the current one and the
 * engine's router, replacing the one before.
 */
#include "platform/ui/event_system.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/engine.h"
#include "platform/ui/canvas_walk.h"
#include "platform/ui/ui_pointer_handler.h"

namespace gridlock {

namespace {

EventSystem* g_current = nullptr;

enum class Want { Any, Drag, Ui };

// Climbs from the object to the root and returns the first active handler that fits, or null, also
// for a null object. For Drag, a plain PointerHandler always fits; only a UiPointerHandler can
// decline. The result is a Component so that it can be kept in a Ref, and callers cast it back.
Component* handlerFrom(SceneObject* o, Want want) {
    for (; o; o = o->parentObject()) {
        for (const auto& c : o->components()) {
            if (!c->isActiveAndEnabled()) continue;
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (!h) continue;
            auto* ui = dynamic_cast<UiPointerHandler*>(h);
            if (want == Want::Drag && ui && !ui->takesDrag()) continue;
            if (want == Want::Ui && !ui) continue;
            return c.get();
        }
    }
    return nullptr;
}

// Where a ray meets the node's plane, in node units; false when it does not.
bool hitPlane(const Graphic& g, const Ray& ray, bool needFront, glm::vec2& local) {
    // Moves the ray into the node's space, where the plane is z = 0. The direction has w = 0, so
    // translation leaves it alone. With origin z = 5 and direction z = -2, t is 2.5.
    glm::mat4 inv = glm::inverse(g.transform().localToWorld());
    glm::vec3 o = glm::vec3(inv * glm::vec4(ray.origin, 1.f));
    glm::vec3 d = glm::vec3(inv * glm::vec4(ray.direction, 0.f));
    if (std::abs(d.z) < 1e-9f) return false;
    float t = -o.z / d.z;
    if (needFront && t < 0.f) return false;
    local = glm::vec2(o + d * t);
    return true;
}

}  // namespace

EventSystem* EventSystem::current() {
    return g_current;
}

void EventSystem::onEnabled() {
    g_current = this;
    Engine::current().setPointerRouter(this);
}

// An instance that a later one has replaced must not clear that one's registration, hence the two
// identity checks.
void EventSystem::onDisabled() {
    if (g_current == this) g_current = nullptr;
    if (Engine::exists() && Engine::current().pointerRouter() == this)
        Engine::current().setPointerRouter(nullptr);
    presses_.clear();
}

// Appends to the output without clearing it.
void EventSystem::raycastAll(glm::vec2 screenPoint, std::vector<UiHit>& out) {
    std::vector<Canvas*> screen, world;
    for (Canvas* c : Canvas::roots()) {
        if (!c->pointerInputEnabled() || !c->enabled()) continue;
        (c->mode() == CanvasMode::ScreenSpace ? screen : world).push_back(c);
    }
    std::stable_sort(screen.begin(), screen.end(),
                     [](Canvas* a, Canvas* b) { return a->sortOrder() > b->sortOrder(); });
    std::vector<std::pair<float, Canvas*>> byDistance;
    for (Canvas* c : world) {
        // A world canvas without an event camera has no ray to test and is left out. Distance is
        // measured to each canvas's own camera.
        Camera* cam = c->eventCamera();
        if (!cam) continue;
        byDistance.emplace_back(
            glm::length(c->transform().position() - cam->transform().position()), c);
    }
    std::stable_sort(byDistance.begin(), byDistance.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    auto collect = [&](Canvas& canvas, const Ray& ray, bool screenSpace) {
        // Gathered per canvas so that the reversal below leaves the canvas order alone: visits a1,
        // a2 and then b1 give a2, a1, b1.
        std::vector<UiHit> inCanvas;
        auto visit = [&](Graphic& g, const canvas_walk::State& s) {
            if (!g.raycastTarget() || !s.pointerInput || !s.blocksPointer) return;
            if (screenSpace && s.clipped && !s.clip.contains(screenPoint)) return;
            const RectNode* n = static_cast<const Graphic&>(g).node();
            if (!n) return;
            glm::vec2 local;
            if (!hitPlane(g, ray, !screenSpace, local)) return;
            if (!n->rect().contains(local)) return;
            inCanvas.push_back({&g, &canvas, local});
        };
        canvas_walk::walk(canvas.object(), {}, screenSpace, visit);
        // Drawn last is topmost.
        out.insert(out.end(), inCanvas.rbegin(), inCanvas.rend());
    };
    for (Canvas* c : screen) {
        c->refresh();
        // The screen point serves directly as x and y, with the ray running straight along z, so
        // nodes at different depths are all reached.
        collect(*c, Ray{{screenPoint, -1e5f}, {0.f, 0.f, 1.f}}, true);
    }
    for (auto& [distance, c] : byDistance)
        collect(*c, c->eventCamera()->screenPointToRay(screenPoint), false);
}

UiHit EventSystem::raycast(glm::vec2 screenPoint) {
    std::vector<UiHit> hits;
    raycastAll(screenPoint, hits);
    return hits.empty() ? UiHit{} : hits.front();
}

bool EventSystem::submit(SceneObject& target) {
    Component* c = handlerFrom(&target, Want::Ui);
    if (!c) return false;
    dynamic_cast<UiPointerHandler*>(c)->onSubmit();
    return true;
}

// The pointer goes stale as soon as the list changes, which a handler may cause; route copies what
// it needs before calling out.
EventSystem::Press* EventSystem::press(int pointerId) {
    for (Press& p : presses_)
        if (p.pointerId == pointerId) return &p;
    return nullptr;
}

Component* EventSystem::pressReceiver(int pointerId) const {
    for (const Press& p : presses_)
        if (p.pointerId == pointerId) return p.receiver.get();
    return nullptr;
}

void EventSystem::route(const PointerEvent& e) {
    switch (e.phase) {
        case PointerPhase::Down: {
            // Keeps one press per pointer id, even if a Down arrives without an Up before it.
            std::erase_if(presses_, [&](const Press& p) { return p.pointerId == e.pointerId; });
            UiHit hit = raycast(e.position);
            SceneObject* o = hit ? &hit.graphic->object() : nullptr;
            Press p;
            p.pointerId = e.pointerId;
            p.receiver = handlerFrom(o, Want::Any);
            p.dragReceiver = handlerFrom(o, Want::Drag);
            p.start = e.position;
            // Stored before the handler runs, so pressReceiver already answers during
            // onPointerDown. A press that hit nothing is stored too, with null receivers.
            presses_.push_back(p);
            if (Component* c = p.receiver.get()) dynamic_cast<PointerHandler*>(c)->onPointerDown(e);
            break;
        }
        case PointerPhase::Drag: {
            Press* p = press(e.pointerId);
            if (!p) break;
            Ref<Component> receiver = p->receiver;
            Ref<Component> drag = p->dragReceiver;
            // Applies when, say, a button sits inside a scrolling area. At the default threshold a
            // move of exactly 10 keeps the press and 10.5 cancels it, once. If one component takes
            // both roles, nothing is cancelled and a click can still follow.
            if (drag && !(drag == receiver) && !p->cancelled &&
                glm::length(e.position - p->start) > dragThreshold_) {
                p->cancelled = true;
                if (auto* ui = dynamic_cast<UiPointerHandler*>(receiver.get()))
                    ui->onPressCancelled();
            }
            if (Component* c = drag.get(); c && c->isActiveAndEnabled())
                dynamic_cast<PointerHandler*>(c)->onPointerDrag(e);
            break;
        }
        case PointerPhase::Up: {
            Press* p = press(e.pointerId);
            if (!p) break;
            // Copied and removed before any callback, so handlers find the press already over.
            // Both receivers get the Up, even after a cancelled press.
            Press done = *p;
            std::erase_if(presses_, [&](const Press& q) { return q.pointerId == e.pointerId; });
            if (Component* c = done.receiver.get())
                dynamic_cast<PointerHandler*>(c)->onPointerUp(e);
            if (Component* c = done.dragReceiver.get(); c && !(done.dragReceiver == done.receiver))
                dynamic_cast<PointerHandler*>(c)->onPointerUp(e);
            if (done.cancelled) break;
            // Read again because the calls above may have destroyed or disabled the receiver.
            Component* receiver = done.receiver.get();
            auto* ui = dynamic_cast<UiPointerHandler*>(receiver);
            if (!ui || !receiver->isActiveAndEnabled()) break;
            UiHit hit = raycast(e.position);
            // Compares handlers, not graphics: pressing on a button's caption and releasing on its
            // image is still a click.
            if (hit && handlerFrom(&hit.graphic->object(), Want::Any) == receiver)
                ui->onPointerClick(e);
            break;
        }
    }
}

}  // namespace gridlock
