#pragma once
// Reads the authored start-up list (assets/startup/modules.json; its shape is described in
// assets/README.md). Every field is checked when the file is read, including the asset files
// it names, so that a bad list stops the start with the file, the field and the reason
// instead of failing halfway through the start-up.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/startup/project_init_settings.h"
#include "platform/core/template.h"
#include "platform/io/result.h"

namespace Kestrel {

struct ModuleListContext {
    // Asset files named in the list (the settings asset) are found under this folder.
    std::filesystem::path assetFolder;
    // The templates the list names (the message window's canvas, custom templates); null for
    // a name nobody defines.
    std::function<std::shared_ptr<const gridlock::Template>(std::string_view name)> findTemplate;
};

gridlock::Result<std::shared_ptr<ProjectInitSettings>> LoadProjectInitSettings(
    const std::filesystem::path& file, const ModuleListContext& context);
// The same from text; `source` names it in messages.
gridlock::Result<std::shared_ptr<ProjectInitSettings>> ParseProjectInitSettings(
    const std::string& text, const std::string& source, const ModuleListContext& context);

}  // namespace Kestrel
