#pragma once
// The loading scene: entry 0 of the build's scene list. It holds the start-up object (the
// Initialiser with the authored module list and the system canvas) and the loading screen
// (content/loading_screen.h).

#include <filesystem>
#include <memory>
#include <string_view>

#include "framework/startup/project_init_settings.h"
#include "platform/core/scene.h"
#include "platform/core/template.h"
#include "platform/io/result.h"

namespace Kestrel::Content {

// The module list shipped in assets/startup/modules.json (or the given file), read against the
// asset folder and the templates below.
gridlock::Result<std::shared_ptr<ProjectInitSettings>> LoadStartupModules(
    const std::filesystem::path& file = {});

// The templates the module list may name: "Floating Message Canvas". Null for other names.
std::shared_ptr<const gridlock::Template> FindStartupTemplate(std::string_view name);

// Builds the start-up object with these modules, and the loading screen.
gridlock::SceneRecipe LoadingSceneRecipe(std::shared_ptr<ProjectInitSettings> modules);

}  // namespace Kestrel::Content
