#include "content/game_start.h"

#include "content/game_content.h"
#include "content/game_scene.h"
#include "content/loading_scene.h"
#include "framework/startup/game_loading.h"
#include "framework/ui/screen_shape.h"
#include "platform/core/asset_folder.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/ui/event_system.h"

namespace Kestrel::Content {

gridlock::Result<void> StartGame(gridlock::Engine& engine) {
    auto modules = LoadStartupModules();
    if (!modules) return gridlock::Failure{modules.error()};
    auto content = LoadGameContent(gridlock::AssetFolder::root());
    if (!content) return gridlock::Failure{content.error()};

    // The screen takes its shape before anything is laid out or framed on it.
    ScreenShape::Apply();

    // One event system for the whole run, on an object no scene change removes.
    gridlock::SceneObject* events = gridlock::SceneObject::create("EventSystem");
    events->addComponent<gridlock::EventSystem>();
    engine.keepAcrossLoads(*events);

    engine.setBuildScenes({LoadingSceneRecipe(modules.value()), GameSceneRecipe(content.value())});
    GameLoading::AddOnLoadingFinished(
        [] { gridlock::Log::info("[Content]: Loading is over: the game scene is ready"); });
    engine.loadScene(0);
    return {};
}

}  // namespace Kestrel::Content
