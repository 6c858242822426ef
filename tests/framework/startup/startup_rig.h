#pragma once
// A headless run of the start-up path on the exact clock: a loading scene with the start-up
// object (modules that write what they do into a journal, then the tween scheduler's module)
// and a loading screen with a progress bar, and a game scene that only says when it has been built.
// Every class-wide state the path touches starts fresh, and saves go to a temporary data folder.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/save/save_controller.h"
#include "framework/startup/game_loading.h"
#include "framework/startup/initialiser.h"
#include "framework/startup/loading_graphics.h"
#include "framework/startup/tween_init_module.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/io/data_folder.h"
#include "platform/io/settings.h"
#include "platform/render/application.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_node.h"
#include "testkit/harness.h"
#include "tween/tween.h"

namespace Kestrel::startuptest {

namespace fs = std::filesystem;

// Writes "create <name>" and "start <name>" into the journal, and whether the start-up
// object was already known to modules when it created them.
class RecordingModule final : public InitModule {
  public:
    RecordingModule(std::string name, std::vector<std::string>& journal)
        : InitModule(std::move(name)), journal_(journal) {}
    void CreateComponent(Initialiser& initialiser) override {
        journal_.push_back("create " + moduleName);
        sawStartupObject = Initialiser::InitialiserSceneObject() == &initialiser.object();
    }
    void StartInit(Initialiser&) override { journal_.push_back("start " + moduleName); }

    bool sawStartupObject = false;

  private:
    std::vector<std::string>& journal_;
};

class StartupTest : public ::testing::Test {
  protected:
    static constexpr int kLoadingScene = 0;
    static constexpr int kGameScene = 1;

    void SetUp() override {
        resetClassWideState();
        std::string pattern = (fs::temp_directory_path() / "gridlock-startup-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        ASSERT_TRUE(gridlock::DataFolder::open(dir.string()).ok());
        h = std::make_unique<gridlock::testkit::Harness>();
        modules = std::make_shared<ProjectInitSettings>();
        auto first = std::make_unique<RecordingModule>("First", journal);
        firstModule = first.get();
        modules->initModules.push_back(std::move(first));
        modules->initModules.push_back(std::make_unique<TweenInitModule>());
        modules->initModules.push_back(std::make_unique<RecordingModule>("Last", journal));
        h->engine().setBuildScenes({loadingScene(), gameScene()});
        finishedListener = GameLoading::AddOnLoadingFinished([this] {
            ++finishedCount;
            finishedAt = gridlock::Time::realtimeSinceStartup();
        });
    }

    void TearDown() override {
        h.reset();  // the scenes go first: their components let go of the services
        resetClassWideState();
        gridlock::DataFolder::close();
        fs::remove_all(dir);
    }

    static void resetClassWideState() {
        SaveController::WipeStatics();
        GameLoading::WipeStatics();
        Initialiser::WipeStatics();
        gridlock::Application::reset();
        gridlock::Settings::resetToDefaults();
    }

    // The loading scene as the game builds it, with the rig's modules.
    gridlock::SceneRecipe loadingScene() {
        gridlock::SceneRecipe recipe;
        recipe.name = "Loading";
        recipe.build = [this](gridlock::Scene&) {
            gridlock::SceneObject* startup = gridlock::SceneObject::create("Initialiser");
            startup->addComponent<Initialiser>()->initSettings = modules;
            gridlock::Canvas* canvas =
                gridlock::Canvas::create("Loading Screen", gridlock::CanvasMode::ScreenSpace);
            auto* background = canvas->object().addComponent<gridlock::Image>();
            gridlock::SceneObject* bar =
                gridlock::SceneObject::create("Progress", &canvas->transform());
            bar->addComponent<gridlock::RectNode>();
            progress = bar->addComponent<gridlock::Image>();
            progress->setFillMethod(gridlock::FillMethod::Horizontal);
            auto* graphics = canvas->object().addComponent<LoadingGraphics>();
            graphics->backgroundImage = background;
            graphics->progressImage = progress;
            loadingScreen = &canvas->object();
        };
        return recipe;
    }

    gridlock::SceneRecipe gameScene() {
        gridlock::SceneRecipe recipe;
        recipe.name = "Game";
        recipe.build = [this](gridlock::Scene&) {
            gridlock::SceneObject::create("Game");
            gameBuiltAt = gridlock::Time::realtimeSinceStartup();
        };
        return recipe;
    }

    bool gameSceneActive() { return h->engine().activeScene().buildIndex() == kGameScene; }

    fs::path dir;
    std::unique_ptr<gridlock::testkit::Harness> h;
    std::shared_ptr<ProjectInitSettings> modules;
    std::vector<std::string> journal;
    RecordingModule* firstModule = nullptr;
    gridlock::Ref<gridlock::SceneObject> loadingScreen;
    gridlock::Ref<gridlock::Image> progress;  // the loading screen's progress bar
    int finishedListener = 0;
    int finishedCount = 0;
    double finishedAt = -1.0;
    double gameBuiltAt = -1.0;
};

}  // namespace Kestrel::startuptest
