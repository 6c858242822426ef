#pragma once
// The whole game for a benchmark: headless on the exact clock with the null renderer (game
// logic only), started on the assets folder in use and a data folder of its own, then played
// to the end of a start script.

#include <memory>
#include <sstream>
#include <string>

#include "content/game_start.h"
#include "content/scenario_runner.h"
#include "framework/save/save_controller.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/io/data_folder.h"
#include "platform/io/preference_store.h"
#include "platform/io/settings.h"
#include "platform/physics/physics_world.h"
#include "platform/render/renderer.h"

namespace Kestrel::bench {

class HeadlessGame {
  public:
    // Empty `error()` when the game started and the script ran to its end.
    HeadlessGame(const std::string& dataFolder, const std::string& startScript) {
        gridlock::Settings::set("startup.gameSceneDelay", 0.f);
        if (!gridlock::DataFolder::open(dataFolder)) {
            error_ = "no data folder";
            return;
        }
        if (!gridlock::Preferences::openInFolder(dataFolder)) {
            error_ = "no preference store";
            return;
        }
        engine_ = std::make_unique<gridlock::Engine>(std::make_unique<gridlock::ExactClock>());
        renderer_ = gridlock::Renderer::createNull();
        renderer_->install(*engine_);
        physics_ = std::make_unique<gridlock::PhysicsWorld>();
        if (auto started = Content::StartGame(*engine_); !started) {
            error_ = started.error();
            return;
        }
        ScenarioRunner start;
        std::istringstream script(startScript);
        std::string loadError;
        std::ostringstream out, err;
        if (!start.Load(script, loadError) || start.Run(*engine_, out, err) != 0)
            error_ = "the start script failed: " + loadError + err.str();
    }
    ~HeadlessGame() {
        SaveController::WaitForWrites();
        physics_.reset();
        engine_.reset();
        gridlock::Preferences::close();
    }

    const std::string& error() const { return error_; }
    void Frame() { engine_->frame(); }
    // Off: frames run the game without planning anything to draw.
    void SetRendering(bool on) {
        if (on)
            renderer_->install(*engine_);
        else
            engine_->setRenderer({});
    }

  private:
    std::string error_;
    std::unique_ptr<gridlock::Engine> engine_;
    std::unique_ptr<gridlock::Renderer> renderer_;
    std::unique_ptr<gridlock::PhysicsWorld> physics_;
};

}  // namespace Kestrel::bench
