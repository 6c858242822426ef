/*
 * Finds the root of nested canvases, fits screen-space roots to the screen and keeps the list of
 * enabled roots. Mode and scale are taken from the root, so nested canvases follow it. The list is
 * in order of enabling, not sort order.
 */
#include "platform/ui/canvas.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/ui/canvas_drawer.h"
#include "platform/ui/rect_node.h"
#include "platform/ui/reference_scaler.h"

namespace gridlock {

std::vector<Canvas*> Canvas::roots_;

Canvas* Canvas::create(const std::string& name, CanvasMode mode, Transform* parent) {
    SceneObject* o = SceneObject::create(name, parent);
    o->addComponent<RectNode>();
    // Added before the canvas, so the scaler is already there when refresh() first asks for the
    // scale.
    if (mode == CanvasMode::ScreenSpace && !parent) o->addComponent<ReferenceScaler>();
    return o->addComponent<Canvas>(mode);
}

bool Canvas::isRoot() const {
    SceneObject* parent = object().parentObject();
    return !parent || !parent->getComponentInParent<Canvas>();
}

// Climbs to the very top instead of stopping at the first canvas found, so the outermost one wins.
Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (SceneObject* o = object().parentObject(); o; o = o->parentObject())
        if (Canvas* c = o->getComponent<Canvas>()) root = c;
    return root;
}

CanvasMode Canvas::mode() const {
    if (isRoot()) return mode_;
    return const_cast<Canvas*>(this)->rootCanvas()->mode_;
}

Camera* Canvas::eventCamera() const {
    return eventCamera_ ? eventCamera_ : Camera::main();
}

RectNode& Canvas::node() {
    RectNode* n = getComponent<RectNode>();
    if (!n) n = object().addComponent<RectNode>();
    return *n;
}

float Canvas::scaleFactor() const {
    if (mode() != CanvasMode::ScreenSpace) return 1.f;
    const Canvas* root = isRoot() ? this : const_cast<Canvas*>(this)->rootCanvas();
    const ReferenceScaler* s = root->getComponent<ReferenceScaler>();
    return s ? s->scaleFactor(Screen::width(), Screen::height()) : 1.f;
}

// On a 1080 x 1920 screen at scale 2 the node is 540 x 960 units, centred at (540, 960). Its
// lower-left corner, (-270, -480) from the centre, then lands on pixel (0, 0).
void Canvas::refresh() {
    if (!isRoot() || mode_ != CanvasMode::ScreenSpace) return;
    float scale = scaleFactor();
    RectNode& n = node();
    glm::vec2 size(static_cast<float>(Screen::width()) / scale,
                   static_cast<float>(Screen::height()) / scale);
    Transform& t = transform();
    glm::vec3 position(static_cast<float>(Screen::width()) * 0.5f,
                       static_cast<float>(Screen::height()) * 0.5f, 0.f);
    // Exact comparison works here, as an unchanged screen and scale give the same floats again;
    // repeated calls then leave the layout alone.
    if (n.sizeDelta() == size && n.pivot() == glm::vec2(0.5f) && t.localPosition() == position &&
        t.localScale() == glm::vec3(scale))
        return;
    t.setLocalPosition(position);
    t.setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    t.setLocalScale(glm::vec3(scale));
    n.pivot_ = glm::vec2(0.5f);
    n.anchorMin_ = n.anchorMax_ = glm::vec2(0.5f);
    n.setSizeDelta(size);
}

void Canvas::onEnabled() {
    CanvasDrawer::ensure();
    if (isRoot()) {
        roots_.push_back(this);
        registered_ = true;
        refresh();
    }
}

void Canvas::onDisabled() {
    // Relies on the flag, not isRoot(), because the canvas may have been moved under another since
    // it was listed; its pointer must still leave the list.
    if (registered_) std::erase(roots_, this);
    registered_ = false;
}

}  // namespace gridlock
