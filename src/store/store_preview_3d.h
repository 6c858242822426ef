#pragma once
// The live 3D preview of the store page: a camera that draws one shown object, turning
// slowly, into a render texture the page puts on screen. The preview lives far from the
// board on a layer of its own, which only its camera draws. The dummy renders nothing.

#include <memory>

#include <glm/glm.hpp>

#include "platform/core/camera.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/template.h"
#include "platform/render/texture.h"

namespace Kestrel::Store {

class StorePreview3D : public gridlock::Component {
  public:
    // Drawn by the preview camera only (the game's cameras leave it out).
    static constexpr int PREVIEW_LAYER = 20;

    // Set in the scene (the preview template).
    gridlock::Ref<gridlock::Camera> previewCamera;
    gridlock::Ref<gridlock::SceneObject> templateParent;
    glm::vec3 spawnPosition{0.f, -200.f, 0.f};
    // The camera's share of the screen's pixels, as a viewport would have: the texture is
    // that many pixels, so the preview is as sharp as the screen area it fills.
    glm::vec2 viewportSize{1.f, 0.4f};
    float turnSpeed = 40.f;  // degrees a second about the vertical axis, unscaled time

    const std::shared_ptr<gridlock::RenderTexture>& Texture() const { return texture; }
    gridlock::SceneObject* Template() const { return shown.get(); }

    virtual void Init();
    virtual void SpawnTemplate(const gridlock::Template& from);

  protected:
    void onFrame() override;

    std::shared_ptr<gridlock::RenderTexture> texture;
    gridlock::Ref<gridlock::SceneObject> shown;
};

class DummyStorePreview3D final : public StorePreview3D {
  public:
    void Init() override;
    void SpawnTemplate(const gridlock::Template&) override {}
};

}  // namespace Kestrel::Store
