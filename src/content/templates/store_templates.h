#pragma once
// The templates the store database names: every skin (a car skin carries its car templates
// by shop index; an environment skin is the environment itself and carries its obstacle
// templates), the showcase each car skin turns in the store's live preview, and the preview
// renderer of the cars tab.

#include <string>

#include "platform/core/template.h"

namespace Kestrel::Content {

inline constexpr const char* kCarPreviewRenderer = "Car Preview Renderer";

// Null when no template has that name.
const gridlock::Template* StoreTemplate(const std::string& name);

}  // namespace Kestrel::Content
