#pragma once
// Draws a mesh with a material at its object's transform. Renderers with the same mesh and
// material (and no block overrides of uniform properties) are drawn together in one
// instanced draw call.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/geometry.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/property_block.h"

namespace gridlock {

class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material)
        : mesh_(std::move(mesh)), material_(std::move(material)) {}

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
    const std::shared_ptr<Material>& material() const { return material_; }
    void setMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

    // The block is copied in and out.
    void setPropertyBlock(const PropertyBlock& block) { block_ = block; }
    void getPropertyBlock(PropertyBlock& out) const { out = block_; }
    const PropertyBlock& propertyBlock() const { return block_; }
    bool hasPropertyBlock() const { return !block_.isEmpty(); }

    bool castsShadows() const { return castShadows_; }
    void setCastShadows(bool on) { castShadows_ = on; }

    // The mesh's box moved to the world (the box around the transformed corners).
    Bounds worldBounds() const;
    // Drawn by at least one enabled camera this frame: the renderer is live, its layer is in
    // the camera's culling mask and its world box meets the camera's view volume.
    bool isVisible() const;

    // Every live renderer, in the order they were enabled.
    static const std::vector<MeshRenderer*>& all() { return all_; }

  protected:
    void onEnabled() override;
    void onDisabled() override;

  private:
    std::shared_ptr<Mesh> mesh_;
    std::shared_ptr<Material> material_;
    PropertyBlock block_;
    bool castShadows_ = true;
    static std::vector<MeshRenderer*> all_;
};

}  // namespace gridlock
