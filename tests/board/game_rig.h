#pragma once
// The whole game on the exact clock, as the binary runs it: a copy of the built assets
// (optionally with levels of the test's own), a throw-away data folder, the loading scene
// with no wait before the game scene, and scenario scripts played against it.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/movable_controller.h"
#include "content/game_start.h"
#include "content/scenario_runner.h"
#include "framework/save/save_controller.h"
#include "game/camera_controller.h"
#include "game/level_objects_spawner.h"
#include "platform/core/asset_folder.h"
#include "platform/core/screen.h"
#include "platform/io/data_folder.h"
#include "platform/io/preference_store.h"
#include "platform/io/settings.h"
#include "platform/physics/physics_world.h"
#include "testkit/harness.h"

namespace Kestrel::boardtest {

namespace fs = std::filesystem;

// The kinds of the shipped database, for levels written by tests.
inline const char* kKinds = R"("movableObjects": [{"name": "car2", "shopIndex": 0, "size": [1, 2]},
                                       {"name": "car3", "shopIndex": 1, "size": [1, 3]},
                                       {"name": "bus", "shopIndex": 2, "size": [1, 4]}],
  "obstacles": [{"name": "cone", "shopIndex": 0, "size": [1, 1]},
                {"name": "barrier", "shopIndex": 1, "size": [1, 1]},
                {"name": "block", "shopIndex": 2, "size": [1, 2]},
                {"name": "gate", "shopIndex": 3, "size": [1, 1], "moving": true}])";

class GameRig {
  public:
    // With no levels, the shipped ones; otherwise these level files (name -> text), in order.
    // The game runs in a window of the given size (the screen takes its shape from it).
    // dataFiles (name -> bytes) are in the data folder before the game starts. The levels'
    // database lists `kinds` (the shipped kinds unless given).
    explicit GameRig(const std::vector<std::pair<std::string, std::string>>& levels = {},
                     glm::ivec2 window = {gridlock::Screen::kDefaultWidth,
                                          gridlock::Screen::kDefaultHeight},
                     const std::map<std::string, std::string>& dataFiles = {},
                     const std::string& kinds = kKinds) {
        // A fresh folder of its own: a crashed run may have left one under any fixed name.
        std::string folder = (fs::temp_directory_path() / "gridlock-game-XXXXXX").string();
        if (!::mkdtemp(folder.data()))
            ADD_FAILURE() << "cannot make a folder under " << fs::temp_directory_path();
        root_ = folder;
        fs::create_directories(root_ / "data");
        for (const auto& [name, bytes] : dataFiles)
            std::ofstream(root_ / "data" / name, std::ios::binary) << bytes;
        shippedAssets_ = gridlock::AssetFolder::root();
        fs::copy(shippedAssets_, root_ / "assets", fs::copy_options::recursive);
        if (!levels.empty()) {
            fs::remove_all(root_ / "assets/levels");
            fs::create_directories(root_ / "assets/levels");
            std::string list;
            for (const auto& [name, text] : levels) {
                write("levels/" + name, text);
                list += (list.empty() ? "\"" : ", \"") + name + "\"";
            }
            write("levels/database.json",
                  std::string("{") + kinds + ", \"levels\": [" + list + "]}");
            // The shipped tutorials are written for the shipped levels.
            write("tutorials/tutorials.json", "{\"tutorials\": []}");
        }
        gridlock::AssetFolder::set(root_ / "assets");
        gridlock::Settings::set("startup.gameSceneDelay", 0.f);
        // The simulated ad networks see a connected device, whatever this machine has.
        gridlock::Settings::set("network.reachability", "local");
        // Short ads: tests that are not about ads only wait for them to pass.
        gridlock::Settings::set("ads.interstitialSeconds", 0.5f);
        gridlock::Settings::set("ads.rewardedSeconds", 0.5f);
        EXPECT_TRUE(gridlock::DataFolder::open((root_ / "data").string()));
        EXPECT_TRUE(gridlock::Preferences::openInFolder(root_ / "data"));
        harness_ = std::make_unique<gridlock::testkit::Harness>();
        gridlock::Screen::setSize(window.x, window.y);
        physics_ = std::make_unique<gridlock::PhysicsWorld>();
        gridlock::Result<void> started = Content::StartGame(harness_->engine());
        EXPECT_TRUE(started) << started.error();
    }

    ~GameRig() {
        SaveController::WaitForWrites();
        physics_.reset();
        harness_.reset();
        gridlock::Screen::reset();
        gridlock::Preferences::close();
        gridlock::Settings::resetToDefaults();
        gridlock::AssetFolder::set(shippedAssets_);
        std::error_code ec;
        fs::remove_all(root_, ec);
    }

    gridlock::testkit::Harness& harness() { return *harness_; }
    fs::path dataFolder() const { return root_ / "data"; }

    // Plays a script; every `state` line it prints comes back parsed, in order.
    std::vector<nlohmann::json> play(const std::string& script, int expectedExit = 0) {
        ScenarioRunner runner;
        std::istringstream in(script);
        std::string error;
        EXPECT_TRUE(runner.Load(in, error)) << error;
        std::ostringstream out, err;
        EXPECT_EQ(runner.Run(harness_->engine(), out, err), expectedExit) << err.str();
        std::vector<nlohmann::json> states;
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            if (!line.empty()) states.push_back(nlohmann::json::parse(line));
        return states;
    }

    // The game as it stands now.
    static nlohmann::json state() { return nlohmann::json::parse(ScenarioRunner::StateLine()); }

    // Boots to the start screen, taps it and lets `settle` seconds pass (the level is playable
    // 1 s after the tap). Everything after this runs in process: a script can only be played
    // once, as it waits for the game scene to report itself ready.
    void startLevel(double settle = 2.0) {
        play("wait 3\ntap 360 640\nwait " + std::to_string(settle) + "\n");
    }

    void frames(int count) { harness_->frames(count); }
    void seconds(double s) { harness_->seconds(s); }
    // Frames until the condition holds (checked after every frame); false if it never did.
    template <class Pred>
    bool runUntil(Pred pred, double limitSeconds = 10.0) {
        const int limit = static_cast<int>(limitSeconds * 60.0);
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            harness_->frames(1);
        }
        return pred();
    }

    static glm::vec2 screenPoint(glm::vec3 world) {
        return glm::vec2(CameraController::MainCamera()->worldToScreenPoint(world));
    }

    // A finger pressed on the car's roof and moved by `move` pixels over 0.1 s, then lifted.
    void dragCar(int index, glm::vec2 move) {
        MovableController* car = LevelObjectsSpawner::GetCar(index);
        ASSERT_TRUE(car) << "no car " << index << " on the board";
        // Whole pixels, so that a drag's length is exactly the `move` asked for.
        const glm::vec2 from = glm::round(screenPoint(car->Position() + glm::vec3(0.f, 0.7f, 0.f)));
        harness_->pointerDown(from);
        harness_->frames(1);
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i) {
            harness_->pointerDrag(from + move * (static_cast<float>(i) / kSteps));
            harness_->frames(1);
        }
        harness_->pointerUp(from + move);
        harness_->frames(1);
    }

  private:
    void write(const std::string& relative, const std::string& text) {
        std::ofstream(root_ / "assets" / relative) << text;
    }

    fs::path root_;
    fs::path shippedAssets_;
    std::unique_ptr<gridlock::testkit::Harness> harness_;
    std::unique_ptr<gridlock::PhysicsWorld> physics_;
};

// A level file: size and the cars and obstacles as {"kind", x, y, angle}.
struct Placed {
    std::string kind;
    int x, y, angle;
};
inline std::string LevelText(int width, int height, const std::vector<Placed>& cars,
                             const std::vector<Placed>& obstacles = {}) {
    auto list = [](const std::vector<Placed>& items) {
        std::string s;
        for (const Placed& p : items)
            s += (s.empty() ? "" : ", ") + std::string("{\"kind\": \"") + p.kind +
                 "\", \"position\": [" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                 "], \"angle\": " + std::to_string(p.angle) + "}";
        return s;
    };
    return "{\"size\": [" + std::to_string(width) + ", " + std::to_string(height) +
           "], \"movableObjects\": [" + list(cars) + "], \"obstacles\": [" + list(obstacles) + "]}";
}

}  // namespace Kestrel::boardtest
