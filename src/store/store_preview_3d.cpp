/*
 * Renders one skin at a time into a texture: Init sizes the texture and aims the camera's output
 * at it, SpawnTemplate swaps the model, and onFrame turns the model's parent. The dummy variant
 * only makes a 1 by 1 texture.
 */
#include "store/store_preview_3d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/screen.h"
#include "platform/core/time.h"

namespace Kestrel::Store {

namespace {
// Setting the layer on the root alone would leave its children outside the camera's mask, so the
// whole tree is walked.
void setLayerInTree(gridlock::SceneObject& object, int layer) {
    object.setLayer(layer);
    gridlock::Transform& t = object.transform();
    for (int i = 0; i < t.childCount(); ++i)
        setLayerInTree(t.child(i)->object(), layer);
}
}  // namespace

void StorePreview3D::Init() {
    object().transform().setPosition(spawnPosition);
    // A screen 1080 wide with a viewport share of 0.5 gives 540; the floor of 1 prevents an empty
    // texture.
    const int width =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(gridlock::Screen::width()) *
                                                 viewportSize.x)));
    const int height =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(gridlock::Screen::height()) *
                                                 viewportSize.y)));
    texture = std::make_shared<gridlock::RenderTexture>(width, height, 16);
    if (previewCamera) {
        previewCamera->setTargetTexture(texture);
        previewCamera->setCullingMask(1u << PREVIEW_LAYER);
    }
}

void StorePreview3D::SpawnTemplate(const gridlock::Template& from) {
    if (shown) gridlock::destroy(shown.get());
    shown.reset();
    gridlock::Transform* parent = templateParent ? &templateParent->transform() : &transform();
    gridlock::SceneObject* made = from.instantiate(parent);
    // The previous model is already gone here, so a failed instantiation leaves the preview empty.
    if (!made) return;
    made->transform().setLocalPosition(glm::vec3(0.f));
    made->transform().setLocalRotation(glm::quat(1.f, 0.f, 0.f, 0.f));
    made->transform().setLocalScale(glm::vec3(1.f));
    setLayerInTree(*made, PREVIEW_LAYER);
    shown = made;
}

void StorePreview3D::onFrame() {
    if (!templateParent) return;
    gridlock::Transform& t = templateParent->transform();
    glm::vec3 euler = t.localEulerAngles();
    // The remainder keeps the angle below a full turn: 350 plus a step of 18 becomes 8. Unscaled
    // time keeps it turning while game time is stopped.
    euler.y = std::fmod(euler.y + turnSpeed * gridlock::Time::unscaledDeltaTime(), 360.f);
    t.setLocalEulerAngles(euler);
}

void DummyStorePreview3D::Init() {
    texture = std::make_shared<gridlock::RenderTexture>(1, 1, 0);
}

}  // namespace Kestrel::Store
