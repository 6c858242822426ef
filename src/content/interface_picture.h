#pragma once
// The interface pictures shipped in assets/pictures (drawn by tools/pictures).

#include <memory>
#include <string>

#include "platform/core/asset_folder.h"
#include "platform/render/texture.h"

namespace Kestrel::Content {

inline std::shared_ptr<gridlock::Texture> InterfacePicture(const std::string& file) {
    return gridlock::Texture::load(gridlock::AssetFolder::path("pictures/" + file));
}

}  // namespace Kestrel::Content
