/*
 * Keeps a list of enabled renderers through the enable and disable hooks, and answers visibility
 * by testing the mesh's world box against each camera.
 */
#include "platform/render/mesh_renderer.h"

#include <algorithm>

#include "platform/core/camera.h"
#include "platform/core/scene_object.h"

namespace gridlock {

std::vector<MeshRenderer*> MeshRenderer::all_;

Bounds MeshRenderer::worldBounds() const {
    if (!mesh_) return {transform().position(), glm::vec3(0.f)};
    const Bounds& local = mesh_->bounds();
    const glm::mat4& m = transform().localToWorld();
    glm::vec3 centre = glm::vec3(m * glm::vec4(local.center, 1.f));
    // Extents of a transformed box: sum of the absolute axis contributions.
    glm::vec3 e(0.f);
    // Absolute values keep the extents positive under rotation: half sizes (1, 2, 3) turned 90
    // degrees about z become (2, 1, 3). The translation column is left out.
    for (int axis = 0; axis < 3; ++axis)
        e += glm::abs(glm::vec3(m[axis])) * local.extents[axis];
    return {centre, e};
}

bool MeshRenderer::isVisible() const {
    if (!isActiveAndEnabled() || !mesh_) return false;
    Bounds b = worldBounds();
    int layer = object().layer();
    for (const Camera* camera : Camera::all())
        if (camera->seesLayer(layer) && camera->isVisible(b)) return true;
    return false;
}

void MeshRenderer::onEnabled() {
    all_.push_back(this);
}

void MeshRenderer::onDisabled() {
    std::erase(all_, this);
}

}  // namespace gridlock
