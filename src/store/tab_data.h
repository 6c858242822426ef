#pragma once
// A tab of the store: which skin slot its products fill (cars or the environment), how the
// store screen previews the selected product, and its colours.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/color.h"
#include "platform/core/template.h"

namespace Kestrel::Store {

enum class TabType : std::int32_t { Cars = 0, Environment = 1 };
enum class PreviewType : std::int32_t { Preview_2D = 0, Preview_3D = 1 };

// The enumerator's name ("Cars"); the persistent selection key is built from it.
std::string TabTypeName(TabType type);

struct TabData {
    using SimpleTabDelegate = std::function<void(TabData& tab)>;

    bool isExpanded = false;  // authoring display flag only
    std::string uniqueId;
    std::string name;
    TabType type = TabType::Cars;
    Store::PreviewType previewType = Store::PreviewType::Preview_2D;
    // The preview renderer built for a Preview_3D tab (it carries a StorePreview3D).
    gridlock::Template previewTemplate;
    gridlock::Color backgroundColor;
    gridlock::Color productBackgroundColor;

    const std::string& UniqueId() const { return uniqueId; }
    const std::string& Name() const { return name; }
    TabType Type() const { return type; }
    Store::PreviewType PreviewType() const { return previewType; }
    const gridlock::Template& PreviewTemplate() const { return previewTemplate; }
    gridlock::Color BackgroundColor() const { return backgroundColor; }
    gridlock::Color ProductBackgroundColor() const { return productBackgroundColor; }
};

}  // namespace Kestrel::Store
