#pragma once
// The outline effect's shared settings, one of the framework's extras: nothing in the game
// draws an outline yet. Every outline draws its silhouette with the mask material and its
// rim with the fill material.

#include <memory>

#include "platform/render/material.h"

namespace Kestrel {

class SimpleOutline {
  public:
    SimpleOutline() = delete;

    static void SetMaterials(std::shared_ptr<gridlock::Material> fillMaterial,
                             std::shared_ptr<gridlock::Material> maskMaterial);
    static const std::shared_ptr<gridlock::Material>& FillMaterial();
    static const std::shared_ptr<gridlock::Material>& MaskMaterial();
};

}  // namespace Kestrel
